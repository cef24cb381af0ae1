/* The least that a host has to do: it opens one content off screen, and prints what the viewer tells it.
 *
 *     minimal_host SERVER DATA_FOLDER CONTENT_ID */
#include <stdio.h>
#include <string.h>
#include <tamri.h>
#include <unistd.h>

struct host {
    tamri_viewer* viewer;
    const char* content_id;
    int open;
};

/* `data` is the inside of a JSON string. */
static void command(struct host* host, const char* name, const char* data) {
    char text[1024];
    snprintf(text, sizeof text, "@VornMessage@{\"id\":0,\"seq\":\"\",\"name\":\"%s\",\"data\":\"%s\"}", name, data);
    tamri_send(host->viewer, text);
}

static void on_text(void* user, const char* text) {
    struct host* host = user;
    puts(text);
    if (strstr(text, "\"isStart\"")) {
        char record[256];
        snprintf(record, sizeof record, "{\\\"app_type\\\":\\\"model\\\",\\\"app_id\\\":\\\"%s\\\"}", host->content_id);
        command(host, "initStart", "");
        command(host, "app", record); /* it waits until the viewer is ready for it */
    }
    if (strstr(text, "\"title\"")) host->open = 1;
}

int main(int count, char** arguments) {
    if (count != 4) return fputs("usage: minimal_host SERVER DATA_FOLDER CONTENT_ID\n", stderr), 2;
    char settings[512];
    snprintf(settings, sizeof settings, "{\"surface\":\"offscreen\",\"server\":\"%s\",\"timeouts\":{\"catalogue\":30}}",
             arguments[1]);

    struct host host = {.content_id = arguments[3]};
    const tamri_host callbacks = {.user = &host, .on_text = on_text};
    if (tamri_create(settings, arguments[2], &callbacks, &host.viewer) != TAMRI_OK) {
        return fprintf(stderr, "%s\n", tamri_last_error()), 1;
    }
    /* A real host runs a frame for each refresh of its display. */
    for (int frame = 0; frame < 60 * 120 && !host.open; ++frame) {
        tamri_frame(host.viewer, 1 / 60.f, NULL);
        usleep(1000000 / 60);
    }
    tamri_destroy(host.viewer);
    return !host.open;
}
