package android.content.res;

import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/** The APK's assets folder, unpacked into a folder; notes every name opened. */
public final class AssetManager implements AutoCloseable {
    private final Path root;
    public final List<String> opened = new ArrayList<>();

    public AssetManager(Path root) { this.root = root; }

    public final InputStream open(String fileName) throws IOException {
        opened.add(fileName);
        Path p = root.resolve(fileName);
        if (!Files.isRegularFile(p)) throw new FileNotFoundException(fileName);
        return new FileInputStream(p.toFile());
    }
    public void close() {}
}
