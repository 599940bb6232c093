#pragma once
// The executed-movement, normative and speed-chart windows.
