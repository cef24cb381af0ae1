/* Tamri, an interactive 3D anatomy viewer: everything that a host needs to embed it. docs/hosting.md is the guide.
 *
 * A process has one viewer at a time. Make every call on the thread that created it; callbacks come on that thread,
 * from inside a call. All texts are UTF-8, and are only borrowed for the length of the call.
 * Points are pixels from the bottom left. */
#ifndef TAMRI_H
#define TAMRI_H

#ifdef __cplusplus
extern "C" {
#endif

#define TAMRI_API __attribute__((visibility("default")))

typedef struct tamri_viewer tamri_viewer;

typedef enum tamri_status {
    TAMRI_OK = 0,
    TAMRI_BAD_ARGUMENT = 1,
    TAMRI_FAILED = 2 /* tamri_last_error says why */
} tamri_status;

/* How the viewer reaches its host. Either callback may be null. A callback may call tamri_send, whose text is then
 * handled once the running call has done its own work; it must not call anything else. */
typedef struct tamri_host {
    void* user;
    /* One envelope text: an event, or a reply. */
    void (*on_text)(void* user, const char* text);
    /* Something that only the owner of the window and the process can do. A host ignores what it does not know.
     *   "orientation"  "portrait", "landscape" or "any"
     *   "text_input"   "on" or "off": show or hide the keyboard
     *   "keep_awake"   "on" or "off"
     *   "open_url"     an address to show in a browser
     *   "status_bar"   "translucent": lay it over the picture
     *   "hide_splash"  ""
     *   "window"       "maximise", "minimise", "restore" or "hide"
     *   "full_screen"  "on" or "off"
     *   "window_size"  "1920x1080"
     *   "window_place" "40,60": from the top left of the desktop
     *   "window_input" "on" or "off": whether the window takes input
     *   "quit"         "" */
    void (*on_request)(void* user, const char* name, const char* argument);
} tamri_host;

typedef enum tamri_input_kind {
    TAMRI_TOUCH_BEGAN, /* id, x, y; so have the next three */
    TAMRI_TOUCH_MOVED,
    TAMRI_TOUCH_ENDED,
    TAMRI_TOUCH_CANCELLED,
    TAMRI_MOUSE_MOVED, /* x, y */
    TAMRI_MOUSE_DOWN,  /* id: 0 left, 1 right, 2 middle */
    TAMRI_MOUSE_UP,
    TAMRI_WHEEL,    /* y: notches away from the user */
    TAMRI_KEY_DOWN, /* text: "A", "7", "F1", "Escape" (also the back key), "Return", "Left", "LeftShift", ... */
    TAMRI_KEY_UP,
    TAMRI_TEXT,       /* text: what was typed */
    TAMRI_COMPOSITION /* text: what an input method is still putting together */
} tamri_input_kind;

typedef struct tamri_input_event {
    tamri_input_kind kind;
    int id;
    float x, y;
    const char* text;
} tamri_input_event;

/* `settings` is a JSON object ("{}" will do), and `data_folder` a folder that the viewer may fill.
 * Unless the setting "surface" is "offscreen", an OpenGL ES 3 context must be current in this and all later calls. */
TAMRI_API tamri_status tamri_create(const char* settings, const char* data_folder, const tamri_host* host,
                                    tamri_viewer** viewer);
TAMRI_API tamri_status tamri_destroy(tamri_viewer* viewer);

TAMRI_API tamri_status tamri_resize(tamri_viewer* viewer, int width, int height);
TAMRI_API tamri_status tamri_input(tamri_viewer* viewer, const tamri_input_event* event);
/* Hands the viewer one envelope text. */
TAMRI_API tamri_status tamri_send(tamri_viewer* viewer, const char* text);

/* The entries that older hosts call by name: "onMessage", "GetAppAssets", "LoadReasource" and "isVornPlaying".
 * The last one sets `*answer`, which may be null, to 1 or 0. */
TAMRI_API tamri_status tamri_call(tamri_viewer* viewer, const char* name, const char* text, int* answer);

/* Runs one frame, `seconds` after the last. If anything changed it fills the bound framebuffer and sets `*drawn` (which
 * may be null) to 1; otherwise it sets it to 0, and the host goes on showing the last picture. */
TAMRI_API tamri_status tamri_frame(tamri_viewer* viewer, float seconds, int* drawn);

/* One line on the latest call of this thread that failed. */
TAMRI_API const char* tamri_last_error(void);

#ifdef __cplusplus
}
#endif

#endif
