#!/usr/bin/env python3
"""Writes the package's copyright file: the template with the word list's
own copyright file put in as the text of its licence (each line indented by
one space, empty lines as " .", as the machine-readable format wants)."""
import argparse


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--template', required=True)
    parser.add_argument('--words-copyright', required=True)
    parser.add_argument('--output', required=True)
    args = parser.parse_args()
    with open(args.words_copyright, encoding='utf-8', errors='replace') as f:
        lines = f.read().rstrip('\n').split('\n')
    text = '\n'.join(' ' + line.rstrip() if line.strip() else ' .' for line in lines)
    with open(args.template, encoding='utf-8') as f:
        template = f.read()
    with open(args.output, 'w', encoding='utf-8') as f:
        f.write(template.replace('@SCOWL_COPYRIGHT@', text))


if __name__ == '__main__':
    main()
