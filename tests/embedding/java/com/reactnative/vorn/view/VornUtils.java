package com.reactnative.vorn.view;

import java.util.ArrayList;
import java.util.List;

/** The host's static receiver. */
public final class VornUtils {
    public static final List<String> received = new ArrayList<>();

    public static void onVornMessage(String text) {
        received.add(text);
        if (text.contains("\"title\"")) throw new UnsupportedOperationException("a host's failure must not stop the viewer");
    }
}
