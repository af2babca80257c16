package net.polyrun.app;

import android.content.Context;
import android.content.Intent;
import android.webkit.JavascriptInterface;

/**
 * What the page may ask of the phone: a short vibration, and sending a challenge to a
 * friend through the phone's share sheet (the WebView has no Web Share API of its own).
 * The share carries text only: the code, which races the same course; sending the replay
 * file too would need a file provider, which the app does without. Both take bounded,
 * checked text, so no page can make the phone do more.
 */
final class PageHost {
    static final int LONGEST_TITLE = 80;
    static final int LONGEST_TEXT = 500;

    private final Haptics haptics;
    private final Context context;

    PageHost(Haptics haptics, Context context) {
        this.haptics = haptics;
        this.context = context;
    }

    /** Vibrates the pattern once; false (and nothing happens) when it is out of bounds. */
    @JavascriptInterface
    public boolean vibrate(String pattern) {
        return haptics.vibrate(pattern);
    }

    /** Offers the text to the apps that take text; false when it is not fit to send. */
    @JavascriptInterface
    public boolean share(String title, String text) {
        if (!sendable(title, LONGEST_TITLE) || !sendable(text, LONGEST_TEXT)) return false;
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("text/plain");
        send.putExtra(Intent.EXTRA_TEXT, text);
        context.startActivity(Intent.createChooser(send, title));
        return true;
    }

    /** Printable text of one line, not empty and not longer than `longest`. */
    static boolean sendable(String s, int longest) {
        if (s == null || s.isEmpty() || s.length() > longest) return false;
        for (int i = 0; i < s.length(); ++i)
            if (Character.isISOControl(s.charAt(i))) return false;
        return true;
    }
}
