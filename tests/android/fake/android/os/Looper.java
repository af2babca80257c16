package android.os;

import java.util.ArrayList;
import java.util.List;

/** The main thread as a queue of tasks on a clock the test moves. */
public final class Looper {
    private static final Looper MAIN = new Looper();

    static final class Task {
        final Runnable r;
        final long at;
        final long order;

        Task(Runnable r, long at, long order) {
            this.r = r;
            this.at = at;
            this.order = order;
        }
    }

    final List<Task> tasks = new ArrayList<>();
    private long now;
    private long next;

    public static Looper getMainLooper() { return MAIN; }

    public static long now() { return MAIN.now; }

    public static void post(Runnable r, long delay) {
        MAIN.tasks.add(new Task(r, MAIN.now + Math.max(0, delay), MAIN.next++));
    }

    static void remove(Runnable r) {
        MAIN.tasks.removeIf(t -> t.r == r);
    }

    /** Runs every task due by `ms` from now, in time order, moving the clock along. */
    public static void advance(long ms) {
        long until = MAIN.now + ms;
        while (true) {
            Task first = null;
            for (Task t : MAIN.tasks)
                if (t.at <= until && (first == null || t.at < first.at || (t.at == first.at && t.order < first.order))) first = t;
            if (first == null) break;
            MAIN.tasks.remove(first);
            MAIN.now = Math.max(MAIN.now, first.at);
            first.r.run();
        }
        MAIN.now = until;
    }

    public static void reset() {
        MAIN.tasks.clear();
        MAIN.now = 0;
    }
}
