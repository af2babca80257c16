package android.media;

/** Grants the focus and keeps the listener, so the test can take the focus away. */
public class AudioManager {
    public static final int STREAM_MUSIC = 3;
    public static final int AUDIOFOCUS_GAIN = 1;
    public static final int AUDIOFOCUS_LOSS = -1;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT = -2;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK = -3;
    public static final int AUDIOFOCUS_REQUEST_GRANTED = 1;

    public interface OnAudioFocusChangeListener {
        void onAudioFocusChange(int focusChange);
    }

    public OnAudioFocusChangeListener holder;
    public int requests;

    public int requestAudioFocus(OnAudioFocusChangeListener l, int streamType, int durationHint) {
        ++requests;
        holder = l;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }
    public int abandonAudioFocus(OnAudioFocusChangeListener l) {
        if (holder == l) holder = null;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }
}
