package org.example.school;

import com.reactnative.vorn.view.VornUtils;
import com.tamri.Viewer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.locks.LockSupport;
import java.util.function.BooleanSupplier;

/** A small Java host. Its arguments are the server and the data folder; it throws if the viewer misbehaves. */
public final class Host {
    public static final Host MainActivity = new Host();

    /** Chinese, and a character outside the basic plane. */
    private static final String TEXT = "股骨\uD840\uDC00";
    private static final List<String> calls = new ArrayList<>();

    public void GetVornWebParam(String url) { calls.add("browser " + url); }
    public void onViewerRequest(String name, String argument) { calls.add(name + " " + argument); }

    private static void command(String name, String data) {
        Viewer.onRNMessage("@VornMessage@{\"id\":0,\"seq\":\"\",\"name\":\"" + name + "\",\"data\":\""
                + data.replace("\"", "\\\"") + "\"}");
    }

    private static void until(String what, BooleanSupplier condition) {
        for (int frame = 0; !condition.getAsBoolean(); ++frame) {
            if (frame > 60 * 120) throw new AssertionError("waited in vain for " + what);
            Viewer.frame(1 / 60f);
            LockSupport.parkNanos(1_000_000_000 / 60);
        }
    }

    private static void untilEvent(String name) {
        until(name, () -> VornUtils.received.stream().anyMatch(text -> text.contains("\"name\": \"" + name + "\"")));
    }

    private static void tap(float x, float y) {
        Viewer.input(Viewer.TOUCH_BEGAN, 0, x, y, null);
        Viewer.input(Viewer.TOUCH_ENDED, 0, x, y, null);
        for (int frame = 0; frame < 2; ++frame) Viewer.frame(1 / 60f);
    }

    private static void refused(Class<?> failure, Runnable call) {
        try {
            call.run();
        } catch (RuntimeException thrown) {
            if (failure.isInstance(thrown)) return;
        }
        throw new AssertionError("expected " + failure);
    }

    public static void main(String[] arguments) throws Exception {
        String settings = "{\"surface\":\"offscreen\",\"width\":540,\"height\":960,\"development\":true,\"server\":\""
                + arguments[0] + "\",\"web_address\":\"http://example.org/" + TEXT + "/\",\"timeouts\":{\"catalogue\":60}}";
        refused(IllegalArgumentException.class, () -> Viewer.frame(0));
        refused(IllegalStateException.class, () -> Viewer.create("{", arguments[1], ""));
        Viewer.create(settings, arguments[1], Host.class.getName());
        refused(IllegalArgumentException.class, () -> Viewer.onRNMessage(null));

        untilEvent("isStart");
        command("initStart", "");
        command("app", "{\"app_type\":\"model\",\"app_id\":\"SA0101047\",\"struct_name\":\"" + TEXT + "\"}");
        untilEvent("title");
        if (!Files.readString(Path.of(arguments[1], "temp", "vorn.log")).contains(TEXT)) throw new AssertionError("text in");
        if (!calls.contains("status_bar translucent")) throw new AssertionError(calls.toString());

        // The debug panel's first button has the activity open the web site.
        tap(535, 5);
        for (int frame = 0; frame < 20; ++frame) Viewer.frame(0.3f);
        for (int y = 480; y > 340 && !calls.toString().contains("browser"); y -= 20) tap(330, y);
        if (!calls.contains("browser http://example.org/" + TEXT + "/")) throw new AssertionError("text out: " + calls);

        command("back", "");
        untilEvent("back");
        if (Viewer.isVornPlaying()) throw new AssertionError("still playing");
        Viewer.destroy();
    }
}
