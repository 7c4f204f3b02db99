/* Decode check of packed G.729 streams with Debian's libbcg729 (a decoder no
 * one here wrote), used as a black box through its installed header.
 *
 *   bcg729_check decode PACKED OUT.pcm
 *       decodes a packed stream (header byte + payload per frame): speech
 *       frames as they are, SID frames with the SID flag, no-transmission
 *       frames as not sent (comfort noise goes on).
 *   bcg729_check encode IN.pcm PACKED
 *       bcg729's own encoder (VAD on) written in the same packed form.
 *   bcg729_check snr IN.pcm OURS.packed
 *       encodes IN with bcg729 as well, decodes both streams with bcg729,
 *       aligns each for the coder's delay and prints the segmental SNR over
 *       the frames both encoders coded as speech; fails when ours is more
 *       than 1 dB below bcg729's own, when a frame type is unknown, or when
 *       bcg729's own stream scores below 1.5 dB (a broken harness).
 *   bcg729_check types PACKED
 *       prints the number of speech, SID and no-transmission frames.
 *   bcg729_check pcmsnr IN.pcm DECODED.pcm MIN_DB
 *       segmental SNR of a decoded file against the input after aligning
 *       for the delay; fails below MIN_DB.
 *   bcg729_check cnlevel IN.pcm PACKED MAX_DB MAX_TILT
 *       decodes a stream of background noise and compares the comfort
 *       noise with the input over the SID and no-transmission frames from
 *       the 41st on: its level (RMS, in dB) and its spectral tilt (first
 *       autocorrelation over energy); fails when they differ by more than
 *       MAX_DB or MAX_TILT, or when fewer than half the frames are noise. */
#include <bcg729/decoder.h>
#include <bcg729/encoder.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    unsigned char* data;
    size_t size;
} Buf;

static int ReadFile(const char* path, Buf* b) {
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    b->data = malloc(n > 0 ? (size_t)n : 1);
    b->size = fread(b->data, 1, (size_t)n, f);
    fclose(f);
    return b->size == (size_t)n;
}

/* Frame types of a packed stream, -1 on a malformed stream. */
static int FrameTypes(const Buf* s, int* types, int max) {
    size_t pos = 0;
    int n = 0;
    while (pos < s->size) {
        int h = s->data[pos];
        int t = h == 0 ? 0 : h == 16 ? 1 : h == 80 ? 3 : -1;
        if (t < 0 || n >= max) return -1;
        size_t len = 1 + (size_t)(h + 7) / 8;
        if (pos + len > s->size) return -1;
        types[n++] = t;
        pos += len;
    }
    return n;
}

static int16_t* Decode(const Buf* s, int* frames) {
    int cap = (int)s->size + 1;
    int16_t* out = calloc((size_t)cap * 80, sizeof(int16_t));
    bcg729DecoderChannelContextStruct* d = initBcg729DecoderChannel();
    size_t pos = 0;
    int n = 0;
    while (pos < s->size) {
        int h = s->data[pos];
        size_t len = (size_t)(h + 7) / 8;
        const uint8_t* payload = s->data + pos + 1;
        if (h == 0)
            bcg729Decoder(d, NULL, 0, 0, 1, 0, out + 80 * n);   /* not sent: comfort noise continues */
        else if (h == 16)
            bcg729Decoder(d, payload, 2, 0, 1, 0, out + 80 * n);
        else
            bcg729Decoder(d, payload, (uint8_t)len, 0, 0, 0, out + 80 * n);
        n++;
        pos += 1 + len;
    }
    closeBcg729DecoderChannel(d);
    *frames = n;
    return out;
}

static Buf EncodeBcg(const Buf* pcm) {
    Buf out;
    size_t frames = pcm->size / 160;
    out.data = malloc(frames * 11 + 1);
    out.size = 0;
    bcg729EncoderChannelContextStruct* e = initBcg729EncoderChannel(1);
    for (size_t k = 0; k < frames; k++) {
        int16_t x[80];
        for (int i = 0; i < 80; i++) x[i] = (int16_t)(pcm->data[160 * k + 2 * i] | (pcm->data[160 * k + 2 * i + 1] << 8));
        uint8_t bits[10];
        uint8_t len = 0;
        bcg729Encoder(e, x, bits, &len);
        out.data[out.size++] = (uint8_t)(len == 0 ? 0 : len == 2 ? 16 : 80);
        memcpy(out.data + out.size, bits, len);
        out.size += len;
    }
    closeBcg729EncoderChannel(e);
    return out;
}

static int WriteFile(const char* path, const void* p, size_t n) {
    FILE* f = fopen(path, "wb");
    if (!f) return 0;
    int ok = fwrite(p, 1, n, f) == n;
    return fclose(f) == 0 && ok;
}

/* Delay (0..240 samples) that best aligns the decoded output with the input. */
static int BestLag(const int16_t* x, int nx, const int16_t* y, int ny) {
    int best = 0;
    double bestc = -1e300;
    for (int lag = 0; lag <= 240; lag++) {
        double c = 0;
        for (int i = 0; i + lag < ny && i < nx; i++) c += (double)x[i] * y[i + lag];
        if (c > bestc) {
            bestc = c;
            best = lag;
        }
    }
    return best;
}

static double SegSnr(const int16_t* x, int nframes, const int16_t* y, int ny, int lag, const int* ta, const int* tb,
                     int* used) {
    double sum = 0;
    int n = 0;
    for (int k = 0; k < nframes; k++) {
        if (ta[k] != 3 || tb[k] != 3) continue;
        double es = 0, en = 0;
        int ok = 1;
        for (int i = 0; i < 80; i++) {
            int j = 80 * k + i + lag;
            if (j >= ny) { ok = 0; break; }
            double s = x[80 * k + i], d = s - y[j];
            es += s * s;
            en += d * d;
        }
        if (!ok || es < 80.0 * 100 * 100) continue;   /* skip near-silent frames */
        double snr = 10 * log10((es + 1) / (en + 1));
        if (snr > 35) snr = 35;
        if (snr < -10) snr = -10;
        sum += snr;
        n++;
    }
    *used = n;
    return n ? sum / n : -100;
}

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "decode") == 0) {
        Buf s;
        if (!ReadFile(argv[2], &s)) return 2;
        int frames;
        int16_t* pcm = Decode(&s, &frames);
        return WriteFile(argv[3], pcm, (size_t)frames * 160) ? 0 : 2;
    }
    if (argc == 4 && strcmp(argv[1], "encode") == 0) {
        Buf pcm;
        if (!ReadFile(argv[2], &pcm)) return 2;
        Buf out = EncodeBcg(&pcm);
        return WriteFile(argv[3], out.data, out.size) ? 0 : 2;
    }
    if (argc == 4 && strcmp(argv[1], "snr") == 0) {
        Buf pcm, ours;
        if (!ReadFile(argv[2], &pcm) || !ReadFile(argv[3], &ours)) return 2;
        int nframes = (int)(pcm.size / 160);
        int16_t* x = malloc(pcm.size + 2);
        for (size_t i = 0; i < pcm.size / 2; i++) x[i] = (int16_t)(pcm.data[2 * i] | (pcm.data[2 * i + 1] << 8));
        Buf theirs = EncodeBcg(&pcm);
        int* ta = calloc((size_t)nframes + 1, sizeof(int));
        int* tb = calloc((size_t)nframes + 1, sizeof(int));
        int na = FrameTypes(&ours, ta, nframes + 1), nb = FrameTypes(&theirs, tb, nframes + 1);
        if (na != nframes || nb != nframes) {
            fprintf(stderr, "frame count: ours %d, bcg729 %d, input %d\n", na, nb, nframes);
            return 1;
        }
        int fa, fb;
        int16_t* ya = Decode(&ours, &fa);
        int16_t* yb = Decode(&theirs, &fb);
        int la = BestLag(x, nframes * 80, ya, fa * 80), lb = BestLag(x, nframes * 80, yb, fb * 80);
        int ua, ub;
        double sa = SegSnr(x, nframes, ya, fa * 80, la, ta, tb, &ua);
        double sb = SegSnr(x, nframes, yb, fb * 80, lb, ta, tb, &ub);
        int counts[2][4] = {{0}};
        for (int k = 0; k < nframes; k++) {
            counts[0][ta[k]]++;
            counts[1][tb[k]]++;
        }
        printf("frames %d; ours: speech %d sid %d none %d; bcg729: speech %d sid %d none %d\n", nframes, counts[0][3],
               counts[0][1], counts[0][0], counts[1][3], counts[1][1], counts[1][0]);
        printf("segmental SNR over %d frames: ours %.2f dB (delay %d), bcg729 %.2f dB (delay %d)\n", ua, sa, la, sb, lb);
        return ua > 0 && sb >= 1.5 && sa >= sb - 1.0 ? 0 : 1;
    }
    if (argc == 3 && strcmp(argv[1], "types") == 0) {
        Buf s;
        if (!ReadFile(argv[2], &s)) return 2;
        int cap = (int)s.size + 1;
        int* t = calloc((size_t)cap, sizeof(int));
        int n = FrameTypes(&s, t, cap);
        if (n < 0) {
            fprintf(stderr, "malformed stream\n");
            return 1;
        }
        int c[4] = {0};
        for (int k = 0; k < n; k++) c[t[k]]++;
        printf("speech %d sid %d none %d\n", c[3], c[1], c[0]);
        return 0;
    }
    if (argc == 5 && strcmp(argv[1], "pcmsnr") == 0) {
        Buf a, b;
        if (!ReadFile(argv[2], &a) || !ReadFile(argv[3], &b)) return 2;
        int nx = (int)(a.size / 2), ny = (int)(b.size / 2);
        int16_t* x = malloc(a.size + 2);
        int16_t* y = malloc(b.size + 2);
        for (int i = 0; i < nx; i++) x[i] = (int16_t)(a.data[2 * i] | (a.data[2 * i + 1] << 8));
        for (int i = 0; i < ny; i++) y[i] = (int16_t)(b.data[2 * i] | (b.data[2 * i + 1] << 8));
        int nframes = nx / 80;
        int* all = malloc(sizeof(int) * ((size_t)nframes + 1));
        for (int k = 0; k < nframes; k++) all[k] = 3;
        int lag = BestLag(x, nx, y, ny), used;
        double snr = SegSnr(x, nframes, y, ny, lag, all, all, &used);
        printf("decoded %d of %d samples; segmental SNR over %d frames %.2f dB (delay %d)\n", ny, nx, used, snr, lag);
        return used > 0 && ny >= nx - 160 && snr >= atof(argv[4]) ? 0 : 1;
    }
    if (argc == 6 && strcmp(argv[1], "cnlevel") == 0) {
        Buf pcm, s;
        if (!ReadFile(argv[2], &pcm) || !ReadFile(argv[3], &s)) return 2;
        int nframes = (int)(pcm.size / 160);
        int* t = calloc((size_t)nframes + 1, sizeof(int));
        if (FrameTypes(&s, t, nframes + 1) != nframes) {
            fprintf(stderr, "frame count differs from the input's %d\n", nframes);
            return 1;
        }
        int frames;
        int16_t* y = Decode(&s, &frames);
        double ex = 1, ey = 1, rx = 0, ry = 0;
        int used = 0;
        for (int k = 40; k < nframes; k++) {
            if (t[k] == 3) continue;
            for (int i = 0; i < 80; i++) {
                int j = 80 * k + i;   /* the decoder's output lags by 40 samples */
                if (j + 41 >= frames * 80) break;
                double a = (int16_t)(pcm.data[2 * j] | (pcm.data[2 * j + 1] << 8));
                double a1 = (int16_t)(pcm.data[2 * j + 2] | (pcm.data[2 * j + 3] << 8));
                double b = y[j + 40], b1 = y[j + 41];
                ex += a * a;
                ey += b * b;
                rx += a * a1;
                ry += b * b1;
            }
            used++;
        }
        double db = 10 * log10(ey / ex), tx = rx / ex, ty = ry / ey;
        printf("comfort noise over %d of %d frames: level %+.2f dB against the input, tilt %.2f (input %.2f)\n", used,
               nframes, db, ty, tx);
        return 2 * used >= nframes && fabs(db) <= atof(argv[4]) && fabs(ty - tx) <= atof(argv[5]) ? 0 : 1;
    }
    fprintf(stderr, "usage: bcg729_check decode|encode|snr|types|pcmsnr|cnlevel ...\n");
    return 2;
}
