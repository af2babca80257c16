package net.polyrun.app;

import android.app.Activity;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;

/**
 * The back button from Android 13 (API 33) on, where apps that target Android 16 hear it
 * only through a callback. Kept apart so that older phones never load these classes; they
 * call the activity's onBackPressed.
 */
final class BackDispatch {
    private BackDispatch() {}

    static void register(Activity activity, final Runnable onBack) {
        activity.getOnBackInvokedDispatcher().registerOnBackInvokedCallback(
                OnBackInvokedDispatcher.PRIORITY_DEFAULT, new OnBackInvokedCallback() {
                    @Override
                    public void onBackInvoked() {
                        onBack.run();
                    }
                });
    }
}
