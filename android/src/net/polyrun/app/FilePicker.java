package net.polyrun.app;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.util.Log;
import android.webkit.ValueCallback;
import android.webkit.WebChromeClient;
import android.webkit.WebView;

/**
 * The page's file input ("Open a file..." for a shared challenge): a WebView shows no
 * chooser of its own, so the phone's picker opens and its choice goes back to the page.
 *
 * Every request is answered exactly once, with the file or with null (nothing chosen, no
 * picker, a second request, the activity going away): a WebView whose request is left
 * unanswered never opens a chooser again.
 */
final class FilePicker extends WebChromeClient {
    /** Our code for the picker's result; any number the activity uses for nothing else. */
    static final int REQUEST = 0x7e91;
    private static final String TAG = "Polyrun";

    private final Activity activity;
    private ValueCallback<Uri[]> waiting;

    FilePicker(Activity activity) {
        this.activity = activity;
    }

    @Override
    public boolean onShowFileChooser(WebView view, ValueCallback<Uri[]> answer, FileChooserParams params) {
        cancel();  // one picker at a time: an older request still open gets "nothing chosen"
        try {
            activity.startActivityForResult(intent(), REQUEST);
        } catch (ActivityNotFoundException none) {
            Log.w(TAG, "no file picker on this phone");
            answer.onReceiveValue(null);
            return true;
        }
        waiting = answer;
        return true;
    }

    /**
     * Any file that can be opened. The page asks for ".replay", which is a name, not a type:
     * the framework's own intent for it would ask for a type no file has. GET_CONTENT (not
     * OPEN_DOCUMENT) also lists the apps that hand out files, such as a chat's attachments,
     * and one read needs no lasting access. The page reads the file strictly and refuses
     * anything that is not a replay.
     */
    static Intent intent() {
        Intent pick = new Intent(Intent.ACTION_GET_CONTENT);
        pick.addCategory(Intent.CATEGORY_OPENABLE);
        pick.setType("*/*");
        return pick;
    }

    /** The activity's result, if it is the picker's: true when it was handled here. */
    boolean onResult(int requestCode, int resultCode, Intent data) {
        if (requestCode != REQUEST) return false;
        ValueCallback<Uri[]> answer = waiting;
        waiting = null;
        // A picker started before the activity was made anew answers a request no page waits for.
        if (answer == null) return true;
        Uri chosen = resultCode == Activity.RESULT_OK && data != null ? data.getData() : null;
        if (chosen != null && !"content".equals(chosen.getScheme())) {
            // The WebView can read whatever the app can: a picker that names a file path
            // (the app's own files among them) is not followed, only a provider's content.
            Log.w(TAG, "the picker answered with a file that is not content: " + chosen.getScheme());
            chosen = null;
        }
        answer.onReceiveValue(chosen == null ? null : new Uri[] {chosen});
        return true;
    }

    /** Answers an open request with "nothing chosen". */
    void cancel() {
        ValueCallback<Uri[]> answer = waiting;
        waiting = null;
        if (answer != null) answer.onReceiveValue(null);
    }
}
