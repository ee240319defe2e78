// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include <type_traits>

class QEvent;
class QPainter;

namespace Zentrav {

// What the widgets' kept pictures share: the test of whether a painter draws whole device
// pixels, the bound on what is kept, how a picture is drawn and how it is copied. A kept picture
// is drawn by the same callback that paints directly where none is kept, so that each look has
// one renderer, and copied pixel for pixel in device pixels, never scaled: a scaled copy is not
// the same picture, and the raster engine's scaled copy addresses the rows of its target with
// an int, which a backing store past 2 GiB overflows.
namespace KeptPictures {

// Past this many device pixels a picture is not kept (a tall gutter at a high scale, a window
// wider than any screen): its memory would cost more than its drawing costs time.
inline constexpr qint64 MaximumPixels = qint64(4) << 20;

// Whether a device transform puts every logical pixel on whole device pixels: a scale and a
// translation, each by whole numbers.
bool isWhole(const QTransform &device);

// The device pixel ratio a picture of `size` logical pixels is kept at for `painter`, or 0
// where it is refused: the painter does not draw whole device pixels at the ratio of its own
// device (a widget rendered into an image of another ratio), or the picture would pass
// MaximumPixels.
int ratioFor(const QPainter &painter, QSize size);

// Whether an event changes the look kept pictures were drawn in (the style, the palette, the
// font or the screen): their owners drop them on it.
bool changesLook(const QEvent *event);

// A callback that paints a picture at its own origin, in logical pixels: at least `part` of it.
// A reference to a callable, kept no longer than the call it is passed to.
class Render
{
public:
    template<typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Render>)
            Render(F &&render) // converts from any callable, as a function reference does
        : m_callable(const_cast<void *>(static_cast<const void *>(&render)))
        , m_call([](void *callable, QPainter &painter, const QRect &part) {
            (*static_cast<std::remove_reference_t<F> *>(callable))(painter, part);
        })
    { }

    void operator()(QPainter &painter, const QRect &part) const
    {
        m_call(m_callable, painter, part);
    }

private:
    void *m_callable;
    void (*m_call)(void *, QPainter &, const QRect &);
};

// A picture of `size` logical pixels drawn by `render` at `ratio`, in device pixels (its own
// ratio 1), with the state of `like` (the painter it will be copied to) to start from, or a
// fresh painter's for a picture that many painters share; null where it cannot be made.
QImage draw(QSize size, int ratio, const QPainter *like, Render render);

// While it lives, the painter's logical pixels are its device's pixels (where ratioFor() gave a
// ratio): copies and fills then need no transform.
class InDevicePixels
{
public:
    explicit InDevicePixels(QPainter &painter);
    ~InDevicePixels();
    InDevicePixels(const InDevicePixels &) = delete;
    InDevicePixels &operator=(const InDevicePixels &) = delete;

    // Where a logical point of the painter as it was falls now.
    QPoint map(QPoint logical) const;

private:
    QPainter &m_painter;
    QTransform m_world;
    QTransform m_device;
};

// Copies the device pixels `source` of `image` to where the logical point `at` of the painter
// falls, pixel for pixel.
void copy(QPainter &painter, const QImage &image, QPoint at, const QRect &source);

// `render` on the painter itself, its origin at `origin`: where no picture is kept.
void paintDirectly(QPainter &painter, QPoint origin, const QRect &part, Render render);

} // namespace KeptPictures

// One kept picture: drawn for a key (all that the picture depends on besides its size and the
// ratio), copied while the key stays, drawn again when it changes, painted directly where it is
// refused. Its owner drops it when the look changes.
template<typename Key>
class KeptPicture
{
public:
    // Paints `part` (in the picture's logical coordinates) of a picture of `size` whose origin
    // is at `origin` in the painter's logical coordinates.
    void paint(QPainter &painter, const Key &key, QSize size, QPoint origin, const QRect &part,
               KeptPictures::Render render)
    {
        m_lastPaintCached = false;
        const int ratio = KeptPictures::ratioFor(painter, size);
        if (ratio == 0 || !QRect(QPoint(0, 0), size).contains(part)) {
            KeptPictures::paintDirectly(painter, origin, part, render);
            return;
        }
        if (m_image.isNull() || m_ratio != ratio || m_size != size || !(m_key == key)) {
            m_image = KeptPictures::draw(size, ratio, &painter, render);
            if (m_image.isNull()) {
                KeptPictures::paintDirectly(painter, origin, part, render);
                return;
            }
            m_key = key;
            m_size = size;
            m_ratio = ratio;
        } else {
            m_lastPaintCached = true;
        }
        paintKept(painter, origin, part);
    }

    void drop()
    {
        m_image = QImage();
        m_key = Key();
    }

    bool isKept() const { return !m_image.isNull(); }
    // Whether the last paint was copied from a picture kept from an earlier one.
    bool lastPaintWasCached() const { return m_lastPaintCached; }

private:
    void paintKept(QPainter &painter, QPoint origin, const QRect &part);

    Key m_key;
    QSize m_size;
    int m_ratio = 0;
    QImage m_image;
    bool m_lastPaintCached = false;
};

template<typename Key>
void KeptPicture<Key>::paintKept(QPainter &painter, QPoint origin, const QRect &part)
{
    const int r = m_ratio;
    KeptPictures::copy(painter, m_image, origin + part.topLeft(),
                       QRect(part.topLeft() * r, part.size() * r));
}

} // namespace Zentrav
