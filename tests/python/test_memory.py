"""The pages the module keeps for the next frame's arrays: within their bound, given back by
give_back_memory, and an array in pages kept from another frame shows its own frame alone."""
import numpy
from conftest import same_bits

import quelm
from quelm import _quelm

BOUND = 128 << 20
RECORD = 8 * 15  # the 15 columns of the plane's table, 8 bytes each


def settings(dots, hg=0, show_plane=1):
    s = quelm.Settings()
    s["target_plane.plane_num_x"] = dots
    s["target_plane.plane_num_y"] = dots
    s["eye_position.HG"] = hg
    s["options.show_plane"] = show_plane
    return s


def memory_bytes(a):
    """The bytes of the memory that an array is a view of."""
    while isinstance(a.base, numpy.ndarray):
        a = a.base
    return a.nbytes


def test_the_pages_kept_go_back():
    _quelm.give_back_memory()
    assert _quelm.kept_bytes() == 0
    r = quelm.render(settings(100), display_size=(400, 300))
    arrays = 100 * 100 * RECORD + 400 * 300 * 3 + 300 * 160 * 3
    del r
    assert arrays <= _quelm.kept_bytes() <= BOUND
    _quelm.give_back_memory()
    assert _quelm.kept_bytes() == 0
    # Records of 1100 x 1100 dots are more than the bound: they are not kept.
    del quelm.render(settings(1100), display_size=(100, 100)).plane
    assert _quelm.kept_bytes() < 1100 * 1100 * RECORD
    _quelm.give_back_memory()


def test_a_small_frame_after_a_large_one():
    _quelm.give_back_memory()
    alone = quelm.render(settings(30, hg=10), display_size=(300, 250))
    alone_plane, alone_display = alone.plane.copy(), alone.display.copy()
    del alone
    _quelm.give_back_memory()
    del quelm.render(settings(40), display_size=(400, 300)).plane
    kept = _quelm.kept_bytes()

    small = quelm.render(settings(30, hg=10), display_size=(300, 250))

    assert _quelm.kept_bytes() < kept  # it took pages of the large frame's
    assert numpy.array_equal(small.plane["i"], numpy.repeat(numpy.arange(30), 30))
    assert numpy.array_equal(small.plane["j"], numpy.tile(numpy.arange(30), 30))
    assert memory_bytes(small.plane) == 30 * 30 * RECORD
    assert small.display.shape == (250, 300, 3) and memory_bytes(small.display) == 250 * 300 * 3
    assert same_bits(small.plane, alone_plane)
    assert numpy.array_equal(small.display, alone_display)


def test_a_frame_without_rows_after_one_with_them():
    del quelm.render(settings(40), display_size=(300, 250)).plane
    r = quelm.render(settings(40, show_plane=0), display_size=(300, 250))
    assert len(r.plane) == 0 and memory_bytes(r.plane) == 0
