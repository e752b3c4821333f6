/* Shows that libgsf itself leaks when it opens certain damaged compound
 * files: only libgsf is called, and everything it hands back is released.
 *
 *   cc -fsanitize=address -g msoleLeak.c $(pkg-config --cflags --libs libgsf-1) -o msoleLeak
 *   ASAN_OPTIONS=fast_unwind_on_malloc=0 ./msoleLeak <file>
 *
 * With ../corpus/designFile/crash-container-directory-leak LeakSanitizer
 * reports blocks allocated inside gsf_infile_msole_new (its directory
 * reader), whether or not the open succeeds. */
#include <gsf/gsf.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: msoleLeak <file>\n");
        return 2;
    }
    gsf_init();
    GError* error = NULL;
    GsfInput* input = gsf_input_stdio_new(argv[1], &error);
    if (!input) {
        fprintf(stderr, "cannot open: %s\n", error ? error->message : "?");
        g_clear_error(&error);
        return 1;
    }
    GsfInfile* root = gsf_infile_msole_new(input, &error);
    g_object_unref(input);
    if (root) {
        printf("opened, %d children\n", gsf_infile_num_children(root));
        fflush(stdout);
        g_object_unref(root);
    } else {
        printf("refused: %s\n", error && error->message ? error->message : "?");
        fflush(stdout);
        g_clear_error(&error);
    }
    gsf_shutdown();
    return 0;
}
