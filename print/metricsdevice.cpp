/*
 * Copies the device's metrics once, at construction, so that later queries read the stored numbers
 * and never the device.
 */
#include "print/metricsdevice.h"

MetricsDevice::MetricsDevice(const QPaintDevice &device)
{
    values[PdmWidth] = device.width();
    values[PdmHeight] = device.height();
    values[PdmWidthMM] = device.widthMM();
    values[PdmHeightMM] = device.heightMM();
    values[PdmNumColors] = device.colorCount();
    values[PdmDepth] = device.depth();
    values[PdmDpiX] = device.logicalDpiX();
    values[PdmDpiY] = device.logicalDpiY();
    values[PdmPhysicalDpiX] = device.physicalDpiX();
    values[PdmPhysicalDpiY] = device.physicalDpiY();
    values[PdmDevicePixelRatio] = device.devicePixelRatio();
    // Metrics are whole numbers: a ratio of 1.5 keeps its fraction only when scaled up.
    values[PdmDevicePixelRatioScaled] = int(device.devicePixelRatioF() * devicePixelRatioFScale());
}

int MetricsDevice::metric(PaintDeviceMetric metric) const
{
    // A metric numbered past the last stored one gives 0, not a read beyond the array.
    return metric >= 0 && metric <= PdmDevicePixelRatioScaled ? values[metric] : 0;
}
