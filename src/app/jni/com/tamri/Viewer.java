package com.tamri;

/**
 * The viewer, for a Java host. It is tamri.h with the host's side looked up by name: events go to the static method
 * com.reactnative.vorn.view.VornUtils.onVornMessage(String), and requests to the activity in the static field
 * MainActivity of the host's class. Call everything on one thread. A failure is an IllegalStateException, and a null
 * or unfit argument an IllegalArgumentException.
 */
public final class Viewer {
    /** The kinds of input, as in tamri.h. */
    public static final int TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELLED = 3, MOUSE_MOVED = 4,
            MOUSE_DOWN = 5, MOUSE_UP = 6, WHEEL = 7, KEY_DOWN = 8, KEY_UP = 9, TEXT = 10, COMPOSITION = 11;

    static {
        System.loadLibrary("tamri_jni");
    }

    private Viewer() {}

    /** hostClass is the full name of the class that has the field MainActivity, or "" if there is none. */
    public static native void create(String settings, String dataFolder, String hostClass);
    public static native void destroy();
    public static native void resize(int width, int height);
    public static native void input(int kind, int id, float x, float y, String text);
    /** Returns whether the frame was drawn. */
    public static native boolean frame(float seconds);

    /** Hands the viewer one envelope text. */
    public static native void onRNMessage(String text);

    public static void onMessage(String text) { call("onMessage", text); }
    public static void GetAppAssets(String text) { call("GetAppAssets", text); }
    public static void LoadReasource(String text) { call("LoadReasource", text); }
    public static boolean isVornPlaying() { return call("isVornPlaying", ""); }

    private static native boolean call(String name, String text);
}
