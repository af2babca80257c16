package android.content;

import android.net.Uri;
import java.util.HashMap;
import java.util.LinkedHashSet;
import java.util.Map;
import java.util.Set;

public class Intent {
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String ACTION_GET_CONTENT = "android.intent.action.GET_CONTENT";
    public static final String CATEGORY_OPENABLE = "android.intent.category.OPENABLE";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public final String action;
    public final Uri uri;
    public String type;
    public final Map<String, String> extras = new HashMap<>();
    public final Set<String> categories = new LinkedHashSet<>();
    public Intent target;          // a chooser's intent
    public CharSequence title;     // a chooser's title
    public Intent(String action) { this(action, null); }
    public Intent(String action, Uri uri) { this.action = action; this.uri = uri; }
    public Intent setType(String type) { this.type = type; return this; }
    public Intent putExtra(String name, String value) { extras.put(name, value); return this; }
    public Intent addCategory(String category) { categories.add(category); return this; }
    public Uri getData() { return uri; }
    public static Intent createChooser(Intent target, CharSequence title) {
        Intent c = new Intent(ACTION_CHOOSER);
        c.target = target;
        c.title = title;
        return c;
    }
}
