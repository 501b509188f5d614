"""The practice board in a Chromium that runs natively on Wayland under
sway: no X tool sees its window, so it is found, placed and read through
sway itself (swaymsg, and e2e_sway_shot for the pixels).
"""

import json
import subprocess

import practice_board as pb


def sway_tree():
    result = subprocess.run(['swaymsg', '-r', '-t', 'get_tree'], capture_output=True, text=True, timeout=10)
    return json.loads(result.stdout) if result.returncode == 0 else {}


def sway_views(node=None):
    """Every window (leaf container with a program) of sway's tree."""
    node = sway_tree() if node is None else node
    children = node.get('nodes', []) + node.get('floating_nodes', [])
    if not children and node.get('type') in ('con', 'floating_con') and ('app_id' in node or 'shell' in node):
        yield node
    for child in children:
        yield from sway_views(child)


class SwayNativeBrowser(pb.Browser):
    """Chromium with --ozone-platform=wayland, or Firefox with
    MOZ_ENABLE_WAYLAND=1 (kind='firefox'); window() is sway's container id."""

    def __init__(self, url, shot, **kwargs):
        super().__init__(url, platform='wayland', **kwargs)
        self.shot = shot  # e2e_sway_shot

    def view(self):
        for view in sway_views():
            if view.get('shell') == 'xdg_shell' and self.title_fragment in (view.get('name') or ''):
                return view
        return None

    def window(self, timeout=30):
        if self.window_id is not None:
            return self.window_id
        for _ in pb.deadline_loop(timeout, 0.2):
            if self.process.poll() is not None:
                raise pb.BoardError(f'Chromium exited with status {self.process.returncode}')
            view = self.view()
            if view:
                self.window_id = view['id']
                x, y = self.position
                if self.kind == 'firefox':
                    # Firefox has no window-size flag.
                    width, height = self.size
                    subprocess.run(['swaymsg', f'[con_id={self.window_id}] resize set {width} px {height} px'],
                                   check=True, capture_output=True, timeout=10)
                subprocess.run(['swaymsg', f'[con_id={self.window_id}] move position {x} {y}'], check=True,
                               capture_output=True, timeout=10)
                for _ in pb.deadline_loop(5, 0.1):
                    rect = (self.view() or {}).get('rect', {})
                    if (rect.get('x'), rect.get('y')) == (x, y):
                        return self.window_id
                raise pb.BoardError(f'the native board did not move to {self.position}')
        raise pb.BoardError('the native practice board window did not appear in sway')

    def title(self):
        self.window()
        return (self.view() or {}).get('name', '')

    def capture(self, path):
        self.window()
        result = subprocess.run([self.shot, self.title_fragment, str(path)], capture_output=True, text=True,
                                timeout=20)
        if result.returncode != 0:
            raise pb.BoardError(f'e2e_sway_shot failed: {result.stderr.strip()}')

    def click(self, x, y):
        raise pb.BoardError('no test clicks into a native window: only Quillrush does')
