package net.polyrun.app;

import android.os.Vibrator;

/**
 * A short vibration for the page (through PageHost). The pattern comes from the page as text ("30,40,30": on, off, on, in milliseconds) and is bounded in steps,
 * in each step's length and in total, so no page can keep the motor running.
 */
@SuppressWarnings("deprecation")  // the vibrate form every phone from API 24 up answers
final class Haptics {
    static final int MOST_STEPS = 16;
    static final long LONGEST_STEP_MS = 1000;
    static final long LONGEST_TOTAL_MS = 3000;
    private static final int LONGEST_TEXT = 128;

    private final Vibrator vibrator;

    Haptics(Vibrator vibrator) {
        this.vibrator = vibrator;
    }

    /** Vibrates the pattern once; false (and nothing happens) when it is out of bounds. */
    boolean vibrate(String pattern) {
        long[] steps = parse(pattern);
        if (steps == null || vibrator == null || !vibrator.hasVibrator()) return false;
        long[] timings = new long[steps.length + 1];  // the phone's form starts with a delay
        System.arraycopy(steps, 0, timings, 1, steps.length);
        vibrator.vibrate(timings, -1);
        return true;
    }

    /** The steps of a pattern, or null when it is empty, malformed or too long. */
    static long[] parse(String pattern) {
        if (pattern == null || pattern.isEmpty() || pattern.length() > LONGEST_TEXT) return null;
        String[] parts = pattern.split(",", -1);
        if (parts.length > MOST_STEPS) return null;
        long[] steps = new long[parts.length];
        long total = 0;
        for (int i = 0; i < parts.length; ++i) {
            String p = parts[i].trim();
            if (p.isEmpty() || p.length() > 4) return null;
            for (int k = 0; k < p.length(); ++k)
                if (p.charAt(k) < '0' || p.charAt(k) > '9') return null;
            steps[i] = Long.parseLong(p);
            if (steps[i] > LONGEST_STEP_MS) return null;
            total += steps[i];
        }
        if (total == 0 || total > LONGEST_TOTAL_MS) return null;
        return steps;
    }
}
