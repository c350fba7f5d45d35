#ifndef KESTROW_PRINT_METRICSDEVICE_H
#define KESTROW_PRINT_METRICSDEVICE_H

#include <QPaintDevice>

// A device with the metrics of another and nothing to paint on: print
// documents are laid out against it on worker threads, where the printer
// itself must not be used. A text layout asks its device for nothing but
// its resolution, so what is laid out against it is laid out as against
// the device it copies.
class MetricsDevice : public QPaintDevice
{
public:
    explicit MetricsDevice(const QPaintDevice &device);

    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int values[PdmDevicePixelRatioScaled + 1] = {};
};

#endif
