"""A small chart as a PNG: win rate and median moves left against the level number (matplotlib)."""
import matplotlib

matplotlib.use('Agg')  # no display: the chart is only ever written to a file
import matplotlib.pyplot as plt  # noqa: E402

W, H, DPI = 900, 420, 100
WIN = '#28a046'
MOVES = '#2864dc'
FLOOR = '#c87878'


def write_png(path, points):
    """points: (level, win share 0..1, moves-left share 0..1), in level order."""
    levels = [p[0] for p in points]
    last = max(levels)
    fig, ax = plt.subplots(figsize=(W / DPI, H / DPI), dpi=DPI)
    try:
        ax.plot(levels, [p[1] * 100 for p in points], color=WIN, marker='s', markersize=3, linewidth=1.5,
                label='win rate')
        ax.plot(levels, [p[2] * 100 for p in points], color=MOVES, marker='s', markersize=3, linewidth=1.5,
                label='median moves left')
        # the win-rate floors: 80 % on every level, 100 % on the first ten
        ax.plot([1, last], [80, 80], color=FLOOR, linestyle=':', linewidth=1)
        ax.plot([1, min(10, last)], [100, 100], color=FLOOR, linestyle=':', linewidth=1)
        ax.set_xlim(1, max(2, last))
        ax.set_ylim(0, 102)
        ax.set_xticks(range(10, last + 1, 10))
        ax.set_yticks(range(0, 101, 20))
        ax.yaxis.set_major_formatter(matplotlib.ticker.PercentFormatter())
        ax.grid(color='#e1e1e1', linewidth=1)
        ax.set_xlabel('level')
        ax.legend(loc='upper center', bbox_to_anchor=(0.5, 1.13), ncol=2, frameon=False)
        fig.tight_layout()
        # no time stamp or version in the file: the same results give the same bytes
        fig.savefig(path, format='png', metadata={'Software': None})
    finally:
        plt.close(fig)
