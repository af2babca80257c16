package android.net;

import java.net.URI;

/** Parsed by java.net.URI; the path stays as encoded as it came. */
public abstract class Uri implements Comparable<Uri> {
    public static Uri parse(String uriString) {
        final URI u = URI.create(uriString);
        return new Uri() {
            @Override public String getScheme() { return u.getScheme(); }
            @Override public String getHost() { return u.getHost(); }
            @Override public int getPort() { return u.getPort(); }
            @Override public String getEncodedPath() { return u.getRawPath(); }
            @Override public String toString() { return uriString; }
        };
    }
    public abstract String getScheme();
    public abstract String getHost();
    public abstract int getPort();
    public abstract String getEncodedPath();
    @Override public int compareTo(Uri other) { return toString().compareTo(other.toString()); }
}
