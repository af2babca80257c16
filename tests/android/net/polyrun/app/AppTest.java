package net.polyrun.app;

import android.app.Activity;
import android.content.ContextWrapper;
import android.content.Intent;
import android.content.res.AssetManager;
import android.media.AudioManager;
import android.net.Uri;
import android.os.Looper;
import android.os.Vibrator;
import android.view.View;
import android.view.WindowManager;
import android.webkit.ValueCallback;
import android.webkit.WebChromeClient;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebView;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.Method;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Enumeration;
import java.util.List;
import java.util.function.Function;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;

/**
 * The app's own code, as dexed into the APK and turned back into JVM classes, run against
 * a fake of the framework: the lifecycle, the back button in every state of the game, the
 * asset loader's answers and refusals, the settings of the view, the vibration bounds and
 * the file picker.
 *   java -Xverify:all -cp FAKE:APP_JAR:TEST net.polyrun.app.AppTest APP_JAR ASSETS_DIR
 */
public final class AppTest {
    private static final List<String> failures = new ArrayList<>();
    private static String section = "";

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(section + ": " + what);
    }

    private static final class Run {
        final PolyrunActivity app = new PolyrunActivity();
        final AudioManager audio = new AudioManager();
        final Vibrator.Recording motor = new Vibrator.Recording();
        final WebView web;

        Run(Function<String, String> page) {
            Looper.reset();
            ContextWrapper.services.clear();
            ContextWrapper.services.put("audio", audio);
            ContextWrapper.services.put("vibrator", motor);
            ContextWrapper.started.clear();
            WebView.page = page;
            app.onCreate(null);
            web = WebView.last;
            app.onResume();
            Looper.advance(10);
        }

        /** The back button as this phone delivers it: a callback from API 33 on. */
        void pressBack() {
            if (android.os.Build.VERSION.SDK_INT >= 33) {
                check(app.backCallbacks.size() == 1, "one back callback registered");
                for (android.window.OnBackInvokedCallback c : new ArrayList<>(app.backCallbacks)) c.onBackInvoked();
            } else {
                check(app.backCallbacks.isEmpty(), "no callback before API 33");
                app.onBackPressed();
            }
        }

        int asked(String call) {
            int n = 0;
            for (String s : web.scripts) if (s.contains(call)) ++n;
            return n;
        }
    }

    public static void main(String[] args) throws Exception {
        verifyEveryClass(args[0]);
        ContextWrapper.assets = new AssetManager(Paths.get(args[1]));
        startAndSettings();
        lifecycle();
        backInEveryState();
        audioFocus();
        screenKeptOn();
        assetLoader(Paths.get(args[1]));
        navigation();
        vibration();
        sharing();
        filePicker();
        if (!failures.isEmpty()) {
            for (String f : failures) System.err.println("FAIL " + f);
            System.exit(1);
        }
        System.out.println("app on the JVM (API " + android.os.Build.VERSION.SDK_INT + "): ok");
    }

    /** Loading and linking each class under -Xverify:all verifies every method it holds. */
    static void verifyEveryClass(String jar) throws IOException {
        section = "verify";
        try (JarFile j = new JarFile(jar)) {
            for (Enumeration<JarEntry> e = j.entries(); e.hasMoreElements();) {
                String name = e.nextElement().getName();
                if (!name.endsWith(".class")) continue;
                String cls = name.substring(0, name.length() - 6).replace('/', '.');
                try {
                    Class.forName(cls, true, AppTest.class.getClassLoader());
                } catch (Throwable t) {
                    check(false, cls + " does not load: " + t);
                }
            }
        }
    }

    static void startAndSettings() {
        section = "start";
        Run r = new Run(s -> "null");
        check(r.web.loaded.equals(Arrays.asList("https://appassets.androidplatform.net/polyrun.html?app")),
              "loads the page from its own origin, marked as the app's: " + r.web.loaded);
        check(r.app.content == r.web, "the view fills the activity");
        check(r.web.settings.javaScript && r.web.settings.domStorage, "JavaScript and DOM storage on");
        check(!r.web.settings.fileAccess && !r.web.settings.contentAccess, "file and content access off");
        int immersive = View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_FULLSCREEN
                | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY;
        check((r.app.decor.systemUiVisibility & immersive) == immersive, "immersive full screen");
        r.app.decor.setSystemUiVisibility(0);  // a swipe showed the bars; back in the game they go again
        r.app.onWindowFocusChanged(true);
        check((r.app.decor.systemUiVisibility & immersive) == immersive, "immersive again after the focus returns");
        check(r.web.interfaces.keySet().equals(java.util.Collections.singleton("PolyrunHost")), "one page interface");
        // The page reaches the methods marked for it (scripts/test-apk reads the marks in the
        // dex, which the JVM classes lose); none but vibrate is even public.
        Object host = r.web.interfaces.get("PolyrunHost");
        List<String> exposed = new ArrayList<>();
        for (Method m : host.getClass().getDeclaredMethods())
            if (java.lang.reflect.Modifier.isPublic(m.getModifiers())) exposed.add(m.getName());
        java.util.Collections.sort(exposed);
        check(exposed.equals(Arrays.asList("share", "vibrate")), "the page reaches vibrate and share, nothing else: " + exposed);
        check(!r.app.finished, "running");
    }

    static void lifecycle() {
        section = "lifecycle";
        Run r = new Run(s -> "null");
        r.app.onPause();
        check(r.asked("polyrunApp.pause()") == 1, "going to the background asks the game to pause");
        check(!r.web.timersPaused, "the page hears it before its timers stop");
        Looper.advance(10);
        check(r.web.paused && r.web.timersPaused, "then the view and its timers pause");
        int before = r.web.scripts.size();
        r.app.onResume();
        Looper.advance(10);
        check(!r.web.paused && !r.web.timersPaused, "coming back resumes the view and its timers");
        for (String s : r.web.scripts.subList(before, r.web.scripts.size()))
            check(!s.contains("pause()") && !s.contains("back()"), "coming back leaves the game paused: " + s);

        // Back in front before the page answered: nothing pauses behind the player's back.
        r.app.onPause();
        r.app.onResume();
        Looper.advance(10);
        check(!r.web.paused && !r.web.timersPaused, "a quick return keeps the view running");
        r.app.onDestroy();
        check(r.web.destroyed, "the view goes with the activity");
    }

    /** What the page's back answers in each state of the game, and what the app does with it. */
    static void backInEveryState() {
        section = "back";
        Object[][] states = {
            // state, what polyrunApp.back() answers, whether the app leaves
            {"main menu", "2", true},
            {"settings panel", "1", false},
            {"controls page", "1", false},
            {"colour panel", "1", false},
            {"ranking", "1", false},
            {"running stage", "1", false},
            {"pause panel", "1", false},
            {"game over", "0", false},
            {"continue pending", "0", false},
            {"still loading", "null", false},
        };
        for (Object[] s : states) {
            section = "back on the " + s[0];
            final String answer = (String) s[1];
            final int[] copiesLeft = {3};  // the save reaches IndexedDB after a few polls
            Run r = new Run(script -> {
                if (script.contains("polyrunApp.back()")) return answer;
                if (script.contains("polyrunApp.quitDone()")) return --copiesLeft[0] <= 0 ? "true" : "false";
                return "null";
            });
            r.pressBack();
            Looper.advance(PolyrunActivity.QUIT_POLL_MS);
            check(r.asked("polyrunApp.back()") == 1, "the press goes to the game");
            check(!r.app.finished, "nothing leaves before the save is stored");
            Looper.advance(10 * PolyrunActivity.QUIT_POLL_MS);
            check(r.app.finished == (Boolean) s[2], "leaves: " + s[2]);
            if ((Boolean) s[2]) {
                check(copiesLeft[0] <= 0, "left once the save was stored");
                r.pressBack();
                Looper.advance(10);
                check(r.asked("polyrunApp.back()") == 1, "a second press while leaving is not passed on");
            } else {
                check(r.asked("quitDone") == 0, "waits for no save");
            }
        }
        section = "back, a save that never finishes";
        Run r = new Run(script -> script.contains("back()") ? "2" : "false");
        r.pressBack();
        Looper.advance(PolyrunActivity.QUIT_LONGEST_WAIT_MS - 200);
        check(!r.app.finished, "waits for the save");
        Looper.advance(400);
        check(r.app.finished, "leaves after the longest wait");
    }

    static void audioFocus() {
        section = "audio focus";
        Run r = new Run(s -> "null");
        check(r.audio.holder != null, "holds the focus while in front");
        for (int loss : new int[] {AudioManager.AUDIOFOCUS_LOSS, AudioManager.AUDIOFOCUS_LOSS_TRANSIENT,
                                   AudioManager.AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK}) {
            int off = r.asked("polyrunApp.audio(false)");
            r.audio.holder.onAudioFocusChange(loss);
            check(r.asked("polyrunApp.audio(false)") == off + 1, "a loss (" + loss + ") silences the output");
        }
        int before = r.web.scripts.size();
        r.audio.holder.onAudioFocusChange(AudioManager.AUDIOFOCUS_GAIN);
        List<String> after = r.web.scripts.subList(before, r.web.scripts.size());
        check(after.size() == 1 && after.get(0).contains("polyrunApp.audio(true)"),
              "the focus back resumes the output only, never the game's music: " + after);
        r.app.onPause();
        check(r.audio.holder == null, "the focus is given up in the background");
    }

    static void screenKeptOn() {
        section = "screen";
        final String[] scene = {"0"};
        Run r = new Run(s -> s.contains("polyrunApp.scene()") ? scene[0] : "null");
        int on = WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON;
        check((r.app.getWindow().flags & on) == 0, "the menu lets the screen sleep");
        scene[0] = "3";
        Looper.advance(PolyrunActivity.SCENE_POLL_MS + 10);
        check((r.app.getWindow().flags & on) != 0, "a stage keeps it on");
        scene[0] = "0";
        Looper.advance(PolyrunActivity.SCENE_POLL_MS + 10);
        check((r.app.getWindow().flags & on) == 0, "back on the menu it may sleep");
        scene[0] = "1";
        Looper.advance(PolyrunActivity.SCENE_POLL_MS + 10);
        r.app.onPause();
        check((r.app.getWindow().flags & on) == 0, "in the background nothing holds it");
        int polls = r.asked("polyrunApp.scene()");
        Looper.advance(10 * PolyrunActivity.SCENE_POLL_MS);
        check(r.asked("polyrunApp.scene()") == polls, "no polling in the background");
    }

    private static WebResourceRequest request(final String url, final String method) {
        return new WebResourceRequest() {
            public Uri getUrl() { return Uri.parse(url); }
            public boolean isForMainFrame() { return false; }
            public String getMethod() { return method; }
        };
    }

    private static byte[] read(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buf = new byte[65536];
        for (int n; (n = in.read(buf)) > 0;) out.write(buf, 0, n);
        return out.toByteArray();
    }

    static void assetLoader(Path assets) throws IOException {
        section = "assets";
        Run r = new Run(s -> "null");
        String o = "https://appassets.androidplatform.net";
        String[][] served = {
            {"/polyrun.html", "text/html", "utf-8"},
            {"/polyrun.js", "text/javascript", "utf-8"},
            {"/polyrun.wasm", "application/wasm", null},
            {"/polyrun.data", "application/octet-stream", null},
            {"/manifest.webmanifest", "application/manifest+json", null},
            {"/icons/polyrun-192.png", "image/png", null},
        };
        for (String[] c : served) {
            WebResourceResponse a = r.web.client.shouldInterceptRequest(r.web, request(o + c[0] + "?app", "GET"));
            check(a.statusCode == 200, c[0] + " is served (" + a.statusCode + ")");
            check(c[1].equals(a.mimeType), c[0] + " as " + c[1] + ", not " + a.mimeType);
            check(c[2] == null ? a.encoding == null : c[2].equals(a.encoding), c[0] + " encoding " + a.encoding);
            check(Arrays.equals(read(a.data), Files.readAllBytes(assets.resolve("site" + c[0]))),
                  c[0] + " byte for byte");
        }
        String[][] refused = {
            // url, method, status: what no packaged file answers, and what never reaches the assets
            {o + "/nothing.html", "GET", "404"},
            {o + "/", "GET", "404"},
            {o + "/icons", "GET", "404"},
            {o + "/icons/", "GET", "404"},
            {o + "/site/polyrun.html", "GET", "404"},
            {o + "/polyrun.html.bak", "GET", "404"},
            {o + "/../AndroidManifest.xml", "GET", "404"},
            {o + "/icons/../../classes.dex", "GET", "404"},
            {o + "/../site/polyrun.html", "GET", "404"},
            {o + "/icons/../polyrun.html", "GET", "404"},
            {o + "/./polyrun.html", "GET", "404"},
            {o + "/%2e%2e/AndroidManifest.xml", "GET", "404"},
            {o + "/polyrun%2Ehtml", "GET", "404"},
            {o + "/..%2fAndroidManifest.xml", "GET", "404"},
            {o + "//etc/passwd", "GET", "404"},
            {o + "/C:/Windows/win.ini", "GET", "404"},
            {o + "/icons\\..\\polyrun.html".replace("\\", "%5C"), "GET", "404"},
            {o + "/polyrun.html", "POST", "405"},
            {"https://example.com/polyrun.html", "GET", "403"},
            {"http://appassets.androidplatform.net/polyrun.html", "GET", "403"},
            {"https://appassets.androidplatform.net:8443/polyrun.html", "GET", "403"},
        };
        for (String[] c : refused) {
            int opened = ContextWrapper.assets.opened.size();
            WebResourceResponse a = r.web.client.shouldInterceptRequest(r.web, request(c[0], c[1]));
            check(a.statusCode == Integer.parseInt(c[2]), c[1] + " " + c[0] + " -> " + c[2] + ", not " + a.statusCode);
            check(read(a.data).length == 0, c[0] + " answers with no body");
            List<String> touched = ContextWrapper.assets.opened.subList(opened, ContextWrapper.assets.opened.size());
            for (String t : touched)
                check(t.startsWith("site/") && !t.contains(".."), c[0] + " looked outside the site: " + t);
        }
    }

    static void navigation() {
        section = "navigation";
        Run r = new Run(s -> "null");
        String o = "https://appassets.androidplatform.net";
        check(!r.web.client.shouldOverrideUrlLoading(r.web, request(o + "/polyrun.html?app", "GET")),
              "a reload stays in the view");
        String[][] elsewhere = {
            {"https://example.com/help", "browser"},
            {"http://example.com/", "browser"},
            {"intent://scan/#Intent;scheme=zxing;end", "nothing"},
            {"javascript:alert(1)", "nothing"},
            {"file:///data/data/net.polyrun.app/files/x", "nothing"},
        };
        for (String[] c : elsewhere) {
            ContextWrapper.started.clear();
            check(r.web.client.shouldOverrideUrlLoading(r.web, request(c[0], "GET")), c[0] + " does not load in the view");
            boolean browser = ContextWrapper.started.size() == 1
                    && Intent.ACTION_VIEW.equals(ContextWrapper.started.get(0).action)
                    && c[0].equals(String.valueOf(ContextWrapper.started.get(0).uri));
            check(browser == c[1].equals("browser"), c[0] + " opens " + c[1]);
        }
    }

    static void vibration() {
        section = "vibrate";
        Run r = new Run(s -> "null");
        PageHost h = (PageHost) r.web.interfaces.get("PolyrunHost");
        Object[][] cases = {
            {"30", new long[] {0, 30}},
            {"30,40,30", new long[] {0, 30, 40, 30}},
            {" 20 , 10 ", new long[] {0, 20, 10}},
            {"1000,1000,1000", new long[] {0, 1000, 1000, 1000}},
            {"0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5", new long[] {0, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5}},
            {"1001", null},                 // one step too long
            {"1000,1000,1000,1", null},     // too long in all
            {"5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5", null},  // too many steps
            {"0", null},                    // nothing to play
            {"", null},
            {null, null},
            {"-5", null},
            {"5x", null},
            {"1e3", null},
            {"30,,30", null},
            {"99999999999999999999", null},
            {"00030", null},
        };
        for (Object[] c : cases) {
            int before = r.motor.played.size();
            boolean ok = h.vibrate((String) c[0]);
            long[] want = (long[]) c[1];
            check(ok == (want != null), "'" + c[0] + "' accepted: " + ok);
            if (want == null) {
                check(r.motor.played.size() == before, "'" + c[0] + "' plays nothing");
            } else {
                check(r.motor.played.size() == before + 1 && Arrays.equals(r.motor.played.get(before), want),
                      "'" + c[0] + "' plays " + Arrays.toString(want));
                check(r.motor.repeats.get(before) == -1, "'" + c[0] + "' plays once");
            }
        }
        String longText = new String(new char[129]).replace('\0', '1');
        check(!h.vibrate(longText), "an overlong text is refused");
    }

    /** A challenge goes to the phone's share sheet as text; anything unfit to send goes nowhere. */
    static void sharing() {
        section = "share";
        Run r = new Run(s -> "null");
        PageHost h = (PageHost) r.web.interfaces.get("PolyrunHost");
        ContextWrapper.started.clear();
        String text = "Beat my run in Polyrun! Code P1-S3-8J8Y763VJ5JB8-27-3MYH";
        check(h.share("Polyrun challenge", text), "a challenge is sent");
        check(ContextWrapper.started.size() == 1, "one sheet opens");
        Intent chooser = ContextWrapper.started.isEmpty() ? null : ContextWrapper.started.get(0);
        check(chooser != null && chooser.target != null && Intent.ACTION_SEND.equals(chooser.target.action)
                && "text/plain".equals(chooser.target.type) && text.equals(chooser.target.extras.get(Intent.EXTRA_TEXT))
                && "Polyrun challenge".contentEquals(chooser.title), "the sheet offers the text to send");
        String[][] refused = {
            {"Polyrun challenge", null}, {null, text}, {"", text}, {"Polyrun challenge", ""},
            {"Polyrun challenge", "line one\nline two"}, {"Polyrun challenge", new String(new char[501]).replace('\0', 'a')},
            {new String(new char[81]).replace('\0', 't'), text},
        };
        for (String[] c : refused) {
            ContextWrapper.started.clear();
            check(!h.share(c[0], c[1]) && ContextWrapper.started.isEmpty(), "refused: " + c[0] + " / " + c[1]);
        }
    }

    /** The page's side of a file chooser: every answer it was given. */
    private static final class Answers implements ValueCallback<Uri[]> {
        final List<Uri[]> given = new ArrayList<>();
        @Override public void onReceiveValue(Uri[] value) { given.add(value); }
        boolean once(Uri expected) {
            return given.size() == 1 && (expected == null ? given.get(0) == null
                    : given.get(0) != null && Arrays.equals(given.get(0), new Uri[] {expected}));
        }
    }

    private static final WebChromeClient.FileChooserParams ANY_FILE = new WebChromeClient.FileChooserParams() {};

    /**
     * Opens the page's file chooser; checks that the system picker was asked for any openable
     * file and that the page waits for it. Returns the picker's request code, or -1.
     */
    private static int openChooser(Run r, Answers answers) {
        int before = r.app.startedForResult.size();
        check(r.web.chromeClient.onShowFileChooser(r.web, answers, ANY_FILE), "the app takes the chooser");
        if (r.app.startedForResult.size() != before + 1) {
            check(false, "one picker opens");
            return -1;
        }
        Object[] started = r.app.startedForResult.get(before);
        Intent pick = (Intent) started[0];
        int code = (Integer) started[1];
        check("android.intent.action.GET_CONTENT".equals(pick.action), "the picker is asked for content: " + pick.action);
        check(pick.categories.contains("android.intent.category.OPENABLE"), "only files that open: " + pick.categories);
        check("*/*".equals(pick.type), "any type of file (a replay has none of its own): " + pick.type);
        check(code >= 0 && code <= 0xffff, "a request code that comes back: " + code);
        check(answers.given.isEmpty(), "the page waits for the picker");
        return code;
    }

    /** A shared replay opened through the phone's picker; every request answered exactly once. */
    static void filePicker() {
        section = "file picker";
        Run r = new Run(s -> "null");
        if (r.web.chromeClient == null) {
            check(false, "the view has a chrome client for the page's file input");
            return;
        }
        String replay = "content://com.android.providers.downloads.documents/document/msf%3A42";
        Object[][] outcomes = {
            // what the picker did, its result code, the result's data (null: none; "": no file), the page's answer
            {"a replay chosen", Activity.RESULT_OK, replay, replay},
            {"cancelled", Activity.RESULT_CANCELED, null, null},
            {"cancelled, a file named all the same", Activity.RESULT_CANCELED, replay, null},
            {"done without data", Activity.RESULT_OK, null, null},
            {"done without a file", Activity.RESULT_OK, "", null},
            {"a path to the app's own files", Activity.RESULT_OK,
             "file:///data/data/net.polyrun.app/app_webview/Default/IndexedDB/x", null},
        };
        // One after the other in one view: each answered request lets the next chooser open.
        for (Object[] c : outcomes) {
            section = "file picker, " + c[0];
            Answers answers = new Answers();
            int code = openChooser(r, answers);
            String data = (String) c[2];
            Intent result = data == null ? null : new Intent(null, data.isEmpty() ? null : Uri.parse(data));
            r.app.deliverResult(code, (Integer) c[1], result);
            check(answers.once(c[3] == null ? null : result.getData()), "the page is answered once with " + c[3]);
            r.app.deliverResult(code, (Integer) c[1], result);
            check(answers.given.size() == 1, "a result repeated is not answered again");
            check(r.app.resultsPassedOn.isEmpty(), "the picker's result is the app's own");
        }

        section = "file picker, another activity's result";
        Answers waiting = new Answers();
        int code = openChooser(r, waiting);
        r.app.deliverResult(code + 1, Activity.RESULT_OK, new Intent(null, Uri.parse(replay)));
        check(waiting.given.isEmpty(), "it does not answer the page");
        check(r.app.resultsPassedOn.equals(Arrays.asList(code + 1)), "it is passed on: " + r.app.resultsPassedOn);
        r.app.deliverResult(code, Activity.RESULT_CANCELED, null);
        check(waiting.once(null), "the picker's own result still answers");

        section = "file picker, a second request while one is open";
        Answers first = new Answers(), second = new Answers();
        openChooser(r, first);
        code = openChooser(r, second);
        check(first.once(null), "the first is answered with nothing chosen");
        Intent chosen = new Intent(null, Uri.parse(replay));
        r.app.deliverResult(code, Activity.RESULT_OK, chosen);
        check(first.given.size() == 1 && second.once(chosen.getData()), "the second gets the file");

        section = "file picker, none on the phone";
        r.app.noActivity = true;
        Answers none = new Answers();
        check(r.web.chromeClient.onShowFileChooser(r.web, none, ANY_FILE), "the app takes the chooser");
        check(none.once(null), "answered at once with nothing chosen");
        r.app.noActivity = false;

        section = "file picker, the activity goes while picking";
        Answers leaving = new Answers();
        openChooser(r, leaving);
        r.app.onDestroy();
        check(leaving.once(null), "answered with nothing chosen");
    }
}
