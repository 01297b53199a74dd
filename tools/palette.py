"""The shared palette of docs/art.md, by name, for the art generators."""

P = {
    "ink": "#1E1B24", "ink-soft": "#3A3440",
    "stone-light": "#D6CCB4", "stone": "#A89C86", "stone-dark": "#6F6658",
    "wood-light": "#C98E52", "wood-dark": "#6B4224",
    "royal": "#3E6FC4", "royal-dark": "#26468A",
    "gold": "#F2C14E", "gold-dark": "#B9801C",
    "skin": "#F0C49A",
    "moss": "#6FA83A", "moss-dark": "#3F6B27",
    "plum": "#7D4AA8", "plum-dark": "#4B2A69",
    "blood": "#C63F37", "blood-dark": "#7E211D",
    "bone": "#EDE3C8", "bone-dark": "#B8A67E",
    "steel": "#8C96A3", "steel-dark": "#5B6370",
    "fire": "#F08A24", "venom": "#8BE04E", "frost": "#BDE7F5", "spark": "#FFE45C",
    "paper": "#FFF8E7", "life": "#5CC46A", "life-dark": "#2F8A45",
    "panel": "#2B3A55", "panel-light": "#41557A",
}
