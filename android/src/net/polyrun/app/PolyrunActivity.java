package net.polyrun.app;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.media.AudioManager;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.Handler;
import android.os.Looper;
import android.os.Vibrator;
import android.util.Log;
import android.view.View;
import android.view.WindowManager;
import android.webkit.ValueCallback;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebSettings;
import android.webkit.WebView;
import android.webkit.WebViewClient;

import java.util.HashMap;
import java.util.Map;

/**
 * The app: one full-screen WebView playing the web build, which is packaged in the APK
 * and served from a secure origin of its own. The activity passes the phone's side of
 * things to the page: going to the background pauses a run, the back button does what
 * the game's own "back" does, losing the audio focus silences the sound, and the page's
 * file input opens the phone's file picker.
 */
// The deprecated calls are the forms every phone from Android 7 (API 24) up answers.
@SuppressWarnings("deprecation")
public class PolyrunActivity extends Activity {
    static final String HOST = "appassets.androidplatform.net";
    static final String ORIGIN = "https://" + HOST;
    /** "?app" tells the page it is inside the app (no service worker). */
    static final String START_URL = ORIGIN + "/polyrun.html?app";
    static final long QUIT_POLL_MS = 50;
    static final long QUIT_LONGEST_WAIT_MS = 5000;
    static final long SCENE_POLL_MS = 1000;
    private static final String TAG = "Polyrun";
    private static final int IMMERSIVE = View.SYSTEM_UI_FLAG_LAYOUT_STABLE | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION
            | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
            | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY;

    private WebView web;
    private Handler handler;
    private AudioManager audio;
    private FilePicker picker;
    private boolean resumed;
    private boolean quitting;
    private boolean screenKeptOn;
    private long quitPollsLeft;

    private final AudioManager.OnAudioFocusChangeListener focus = new AudioManager.OnAudioFocusChangeListener() {
        @Override
        public void onAudioFocusChange(int change) {
            // Only the output beneath the game is suspended and resumed: music the game
            // itself paused (a pause, a game over) stays paused when the focus comes back.
            if (change == AudioManager.AUDIOFOCUS_GAIN) {
                if (resumed) page("polyrunApp.audio(true)", null);
            } else if (change < 0) {
                page("polyrunApp.audio(false)", null);
            }
        }
    };

    /** While the app is in front: the scene on show decides whether the screen stays on. */
    private final Runnable watchScene = new Runnable() {
        @Override
        public void run() {
            page("polyrunApp.scene()", new ValueCallback<String>() {
                @Override
                public void onReceiveValue(String scene) {
                    keepScreenOn(number(scene) >= 1);
                }
            });
            if (resumed) handler.postDelayed(this, SCENE_POLL_MS);
        }
    };

    /** After the game quit: the app leaves once the save has reached IndexedDB. */
    private final Runnable waitForSave = new Runnable() {
        @Override
        public void run() {
            page("polyrunApp.quitDone()", new ValueCallback<String>() {
                @Override
                public void onReceiveValue(String done) {
                    if ("true".equals(done)) {
                        finish();
                    } else if (--quitPollsLeft <= 0) {
                        Log.w(TAG, "the save was not stored in time; leaving all the same");
                        finish();
                    } else {
                        handler.postDelayed(waitForSave, QUIT_POLL_MS);
                    }
                }
            });
        }
    };

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        handler = new Handler(Looper.getMainLooper());
        audio = (AudioManager) getSystemService(Context.AUDIO_SERVICE);
        web = new WebView(this);
        WebSettings settings = web.getSettings();
        settings.setJavaScriptEnabled(true);
        settings.setDomStorageEnabled(true);
        settings.setAllowFileAccess(false);
        settings.setAllowContentAccess(false);
        settings.setMediaPlaybackRequiresUserGesture(false);
        web.setWebViewClient(new Host(new AssetLoader(getAssets())));
        picker = new FilePicker(this);
        web.setWebChromeClient(picker);
        web.addJavascriptInterface(
                new PageHost(new Haptics((Vibrator) getSystemService(Context.VIBRATOR_SERVICE)), this), "PolyrunHost");
        setContentView(web);
        hideSystemBars();
        if (Build.VERSION.SDK_INT >= 33) {
            BackDispatch.register(this, new Runnable() {
                @Override
                public void run() {
                    back();
                }
            });
        }
        web.loadUrl(START_URL);
    }

    @Override
    protected void onResume() {
        super.onResume();
        resumed = true;
        hideSystemBars();
        web.onResume();
        web.resumeTimers();
        // The pause panel a background left up stays up: only the player resumes a run.
        if (audio == null
                || audio.requestAudioFocus(focus, AudioManager.STREAM_MUSIC, AudioManager.AUDIOFOCUS_GAIN)
                        == AudioManager.AUDIOFOCUS_REQUEST_GRANTED) {
            page("polyrunApp.audio(true)", null);
        }
        handler.removeCallbacks(watchScene);
        handler.post(watchScene);
    }

    @Override
    protected void onPause() {
        resumed = false;
        handler.removeCallbacks(watchScene);
        keepScreenOn(false);
        if (audio != null) audio.abandonAudioFocus(focus);
        // The game's own pause (it pauses only a run whose time runs), then the page's
        // timers once the page has heard it.
        page("polyrunApp.pause(), polyrunApp.audio(false)", new ValueCallback<String>() {
            @Override
            public void onReceiveValue(String ignored) {
                if (resumed) return;
                web.onPause();
                web.pauseTimers();
            }
        });
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        handler.removeCallbacks(watchScene);
        handler.removeCallbacks(waitForSave);
        picker.cancel();
        web.destroy();
        super.onDestroy();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    @Override
    protected void onActivityResult(int requestCode, int resultCode, Intent data) {
        if (!picker.onResult(requestCode, resultCode, data)) super.onActivityResult(requestCode, resultCode, data);
    }

    /** The back button before Android 13. */
    @Override
    public void onBackPressed() {
        back();
    }

    /** The game's "back": it closes, pauses, resumes or quits as the screen asks, or does nothing. */
    private void back() {
        if (quitting) return;
        page("polyrunApp.back()", new ValueCallback<String>() {
            @Override
            public void onReceiveValue(String result) {
                if (number(result) != 2 || quitting) return;
                quitting = true;
                quitPollsLeft = QUIT_LONGEST_WAIT_MS / QUIT_POLL_MS;
                handler.post(waitForSave);
            }
        });
    }

    private void page(String script, ValueCallback<String> then) {
        // Before the page has loaded there is no polyrunApp: the answer is then null.
        web.evaluateJavascript("window.polyrunApp ? (" + script + ") : null", then);
    }

    private void keepScreenOn(boolean on) {
        if (on == screenKeptOn) return;
        screenKeptOn = on;
        if (on) getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        else getWindow().clearFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
    }

    private void hideSystemBars() {
        getWindow().getDecorView().setSystemUiVisibility(IMMERSIVE);
    }

    /** A whole number the page answered, or -1. */
    static int number(String json) {
        if (json == null) return -1;
        try {
            return Integer.parseInt(json.trim());
        } catch (NumberFormatException notNumber) {
            return -1;
        }
    }

    static boolean sameOrigin(Uri url) {
        return url != null && "https".equals(url.getScheme()) && HOST.equals(url.getHost()) && url.getPort() == -1;
    }

    /** Serves the packaged site and keeps the WebView on it. */
    final class Host extends WebViewClient {
        private final AssetLoader loader;

        Host(AssetLoader loader) {
            this.loader = loader;
        }

        @Override
        public WebResourceResponse shouldInterceptRequest(WebView view, WebResourceRequest request) {
            AssetLoader.Answer a;
            if (!sameOrigin(request.getUrl())) a = AssetLoader.refused(403, "Forbidden");  // nothing leaves the app
            else if (!"GET".equals(request.getMethod())) a = AssetLoader.refused(405, "Method Not Allowed");
            else a = loader.load(request.getUrl().getEncodedPath());
            Map<String, String> headers = new HashMap<String, String>();
            headers.put("Cache-Control", "no-cache");
            return new WebResourceResponse(a.mimeType, a.encoding, a.status, a.reason, headers, a.body);
        }

        @Override
        public boolean shouldOverrideUrlLoading(WebView view, WebResourceRequest request) {
            Uri url = request.getUrl();
            if (sameOrigin(url)) return false;
            // A link elsewhere opens in the browser, never in the game's view.
            String scheme = url == null ? null : url.getScheme();
            if ("https".equals(scheme) || "http".equals(scheme)) {
                try {
                    startActivity(new Intent(Intent.ACTION_VIEW, url));
                } catch (ActivityNotFoundException none) {
                    Log.w(TAG, "no browser for " + url);
                }
            }
            return true;
        }
    }
}
