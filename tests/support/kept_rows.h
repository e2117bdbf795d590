#pragma once

#include "render/display/export_row.h"

// The rows an export's stage gives, kept as a list for a test to read.
struct KeptRows : quelm::render::RowSink, quelm::render::ExportRows {
    void format(std::span<const quelm::render::ExportRow> rows, Block &block) const override
    {
        block.rows.insert(block.rows.end(), rows.begin(), rows.end());
    }
    void put(Block &block) override { insert(end(), block.rows.begin(), block.rows.end()); }
    bool isEmpty() const { return empty(); }
    const quelm::render::ExportRow &first() const { return front(); }
    const quelm::render::ExportRow &last() const { return back(); }
};
