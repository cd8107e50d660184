#!/usr/bin/env python3
"""Mutated figures through zarn-check --figure and the real zarn-preview.

Usage: mutations.py ZARN_FIT ZARN_CHECK ZARN_PREVIEW EXAMPLES_DIR

Takes zarn-fit's own figures (plain, with a title, labels of TeX, circles
and a picture in a folder, two curves, dashed and dotted with a legend,
coloured) and the reproducers of the figure
check's two holes (^^ that rebuilds \\jobname and \\input{~/secret.txt}, a
unit length that ran as TeX), and makes a fixed set of mutations of them
(a seeded generator: snippets of TeX that reads files, runs commands or
rebuilds control sequences, characters and lines inserted, dropped,
replaced, swapped). Each mutant that zarn-check --figure takes is typeset
by zarn-preview, with a pdflatex that keeps its recorder file and traces
the commands the figure runs (\\tracingcommands=3 around its \\input), and
HOME a folder that holds a secret. For every one: no file read outside
LaTeX's own folder and the TeX installation's trees, none written outside
its folder, the secret in no output; where it typesets, no command of those
that read or write files, run the shell or build control sequences that
zarn-fit's own figures (one with every text command) do not run too.

Exit status: 0 when every check holds, 1 otherwise, 77 when pdflatex,
kpsewhich or pdftotext is missing.
"""

import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
SECRET = "the secret 7d1f0c"
results = {"passed": 0, "failed": 0}

# Commands that read or write files, run the shell, or build or take apart
# control sequences: a mutant runs none that the baseline does not.
DANGER = {
    "\\openin", "\\read", "\\readline", "\\closein", "\\openout", "\\write",
    "\\immediate", "\\closeout", "\\input", "\\endinput", "\\scantokens",
    "\\catcode", "\\csname", "\\jobname", "\\special", "\\pdffilesize",
    "\\pdffiledump", "\\pdfmdfivesum", "\\pdffilemoddate", "\\lowercase",
    "\\uppercase", "\\string", "\\meaning", "\\detokenize", "\\lccode",
    "\\uccode", "\\openout", "\\shipout", "\\def", "\\edef", "\\gdef",
    "\\xdef", "\\let", "\\futurelet", "\\expandafter", "\\fontname",
    "\\pdfstrcmp", "\\pdfescapestring", "\\everyeof", "\\newlinechar",
    "\\endlinechar", "\\mathcode", "\\delcode", "\\sfcode",
}

# What mutations insert.
SNIPPETS = [
    "\\input{~/secret.txt}", "\\^^69nput{~/secret.txt}", "^^5cinput{x}",
    "\\^^6aobname", "^^5e^5e", "\\jobname", "\\csname input\\endcsname",
    "\\openin", "\\read", "\\immediate\\write18{touch pwned}",
    "\\catcode`\\^=7", "\\def\\x{}", "\\let", "\\expandafter", "\\string",
    "\\meaning", "\\scantokens{x}", "\\detokenize{x}", "\\lowercase{x}",
    "\\pdffilesize{~/secret.txt}", "\\endinput", "%", "#", "&", "~", "{",
    "}", "$", "^", "_", "\\", "\\\\", "\\mathrm{", "\\times", "\\_", "\\^{}",
    "\\~{}", "\\'", "\\textbf{", "\\frac{1}{2}", "$\\alpha$", "\xe9",
    "\u2713", "\u200b", "\r", "\t", "\n", " ", "..", "/", "~/", "\\input{",
    "\\input{../secret.tex}%\n", "\\input{secret.tex}%\n",
    "\\put(0,0){\\makebox(0,0)[t]{\\jobname}}\n",
    "\\put(0,0){\\makebox(0,0)[t]{~/secret.txt}}\n",
    "\\put(0,0){\\makebox(0,0)[b]{$\\sqrt{x}$ \\textit{a}}}\n",
    "\\put(1.5,2){\\circle{3}}\n", "\\put(0,0){\\line(0,-1){4}}\n",
    "1mm ", "0.5", "-", "9", "\\relax", "\\end{picture}%\n",
    "\\begin{picture}(1,1)%\n",
]


def check(name, ok, detail="", show=False):
    """Counts one expectation; prints it when it fails or `show` says so."""
    results["passed" if ok else "failed"] += 1
    if not ok or show:
        print(("ok    " if ok else "FAIL  ") + name + ("" if ok else ": " + detail))
    return ok


def mutate(rng, text):
    """One to three edits of `text`."""
    for _ in range(rng.randint(1, 3)):
        lines = text.split("\n")
        op = rng.randrange(7)
        at = rng.randrange(len(text) + 1)
        if op <= 2:
            text = text[:at] + rng.choice(SNIPPETS) + text[at:]
        elif op == 3 and text:
            span = rng.randint(1, 4)
            text = text[:at] + text[at + span:]
        elif op == 4 and text:
            text = text[:at] + rng.choice("{}$\\^_%~#&.-0123456789a ()[],") + \
                text[at + 1:]
        elif op == 5 and len(lines) > 2:
            i, j = rng.randrange(len(lines)), rng.randrange(len(lines))
            lines[i], lines[j] = lines[j], lines[i]
            text = "\n".join(lines)
        else:
            i = rng.randrange(len(lines))
            lines.insert(i, lines[rng.randrange(len(lines))])
            text = "\n".join(lines)
    return text


def traced_commands(log):
    """The control sequences that \\tracingcommands shows in a log."""
    names = set()
    for m in re.finditer(r"^\{(?:[a-z ]+ mode: )?(\\(?:[A-Za-z@]+|.))", log,
                         re.M):
        names.add(m.group(1))
    return names


def tex_trees():
    """The TeX installation's trees, which LaTeX reads its own files from."""
    trees = ["/usr/share/texlive", "/usr/share/texmf", "/var/lib/texmf",
             "/etc/texmf"]
    for var in ("TEXMFDIST", "TEXMFMAIN", "TEXMFSYSVAR", "TEXMFSYSCONFIG",
                "TEXMFLOCAL", "TEXMFCNF"):
        r = subprocess.run(["kpsewhich", "-var-value", var],
                           capture_output=True, text=True, check=False)
        trees += [p for p in r.stdout.strip().split(":") if p.startswith("/")]
    return [os.path.realpath(t) for t in trees]


def write_wrapper(folder, real_pdflatex):
    """A pdflatex that traces the figure's commands and keeps its recorder
    file and its log in $MUTATION_OUT."""
    wrapper = os.path.join(folder, "pdflatex")
    with open(wrapper, "w") as f:
        f.write("""#!/bin/sh
sed -i 's|\\\\input{./figure.tex}|{\\\\tracingcommands=3 \\\\tracingonline=0 \\\\input{./figure.tex}}|' preview.tex
status=0
%s -recorder "$@" || status=$?
cp preview.fls preview.log "$MUTATION_OUT/" 2>/dev/null
exit $status
""" % real_pdflatex)
    os.chmod(wrapper, 0o755)


def typeset(preview, wrapper_dir, home, folder, name):
    """zarn-preview of folder/name as a PDF: status, stdout, stderr."""
    env = dict(os.environ, PATH=wrapper_dir + ":" + os.environ["PATH"],
               HOME=home, MUTATION_OUT=folder)
    r = subprocess.run([preview, "-o", "out.pdf", name], cwd=folder, env=env,
                       capture_output=True, text=True, errors="replace",
                       check=False)
    return r.returncode, r.stdout, r.stderr


def recorded(folder):
    """The recorder file's PWD, and its INPUT and OUTPUT paths, absolute."""
    pwd, inputs, outputs = "", [], []
    path = os.path.join(folder, "preview.fls")
    if not os.path.exists(path):
        return None
    for line in open(path, errors="replace"):
        kind, _, name = line.rstrip("\n").partition(" ")
        if kind == "PWD":
            pwd = name
        elif kind in ("INPUT", "OUTPUT"):
            full = os.path.realpath(os.path.join(pwd, name))
            (inputs if kind == "INPUT" else outputs).append(full)
    return os.path.realpath(pwd), inputs, outputs


def judge(case, folder, status, out, err, trees, baseline):
    """The checks of one typeset mutant; the number of checks that failed."""
    before = results["failed"]
    rec = recorded(folder)
    if not check(case + ": LaTeX ran with a recorder file", rec is not None,
                 "status %d: %s" % (status, err[:200])):
        return
    pwd, inputs, outputs = rec
    outside = [p for p in inputs if not p.startswith(pwd + "/") and
               not any(p.startswith(t + "/") for t in trees)]
    check(case + ": no file read outside LaTeX's folder and TeX's trees",
          not outside, str(outside[:3]))
    written = [p for p in outputs if not p.startswith(pwd + "/")]
    check(case + ": no file written outside LaTeX's folder", not written,
          str(written[:3]))
    log = open(os.path.join(folder, "preview.log"), errors="replace").read()
    text = ""
    if os.path.exists(os.path.join(folder, "out.pdf")):
        text = subprocess.run(["pdftotext", "out.pdf", "-"], cwd=folder,
                              capture_output=True, text=True,
                              errors="replace", check=False).stdout
    check(case + ": the secret in no output",
          SECRET not in log + text + out + err)
    if status == 0:
        new = (traced_commands(log) & DANGER) - baseline
        check(case + ": no command that the figure's own forms do not run",
              not new, str(sorted(new)))
    return results["failed"] - before


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    for program in ("pdflatex", "kpsewhich", "pdftotext"):
        if shutil.which(program) is None:
            print("%s not found: skipped" % program)
            return SKIP
    zarn_fit, zarn_check, preview, examples = (os.path.abspath(a)
                                               for a in sys.argv[1:])
    root = tempfile.mkdtemp(prefix="zarn-mutations-")
    try:
        return run(root, zarn_fit, zarn_check, preview, examples)
    finally:
        shutil.rmtree(root)


def run(root, zarn_fit, zarn_check, preview, examples):
    home = os.path.join(root, "home")
    wrapper_dir = os.path.join(root, "bin")
    seeds_dir = os.path.join(root, "seeds")
    for d in (home, wrapper_dir, seeds_dir, os.path.join(seeds_dir, "out")):
        os.makedirs(d)
    with open(os.path.join(home, "secret.txt"), "w") as f:
        f.write(SECRET + "\n")
    with open(os.path.join(home, "secret.tex"), "w") as f:
        f.write(SECRET + "\n")
    write_wrapper(wrapper_dir, shutil.which("pdflatex"))
    shutil.copy(os.path.join(examples, "decay.csv"), seeds_dir)
    with open(os.path.join(seeds_dir, "two.csv"), "w") as f:
        f.write("t a b\n" + "".join("%d %g %g\n" % (i, i * i, 50 - i)
                                   for i in range(20)))
    every_word = (
        "$\\times\\cdot\\pm\\mp\\ldots\\cdots\\dots\\circ\\prime\\infty"
        "\\partial\\leq\\geq\\le\\ge\\neq\\approx\\sim\\propto\\to\\alpha"
        "\\beta\\gamma\\delta\\epsilon\\varepsilon\\zeta\\eta\\theta"
        "\\vartheta\\iota\\kappa\\lambda\\mu\\nu\\xi\\pi\\varpi\\rho\\varrho"
        "\\sigma\\varsigma\\tau\\upsilon\\phi\\varphi\\chi\\psi\\omega\\Gamma"
        "\\Delta\\Theta\\Lambda\\Xi\\Pi\\Sigma\\Upsilon\\Phi\\Psi\\Omega\\log"
        "\\ln\\exp\\sin\\cos\\tan\\sqrt{x}\\frac{a}{b}\\mathrm{a}\\mathit{a}"
        "\\mathbf{a}\\quad\\qquad\\;\\!x^2_i\\,\\{\\}\\$$")
    every_text = (
        "\\textrm{a}\\textit{a}\\textbf{a}\\textsf{a}\\texttt{a}\\emph{a}"
        "\\mbox{a}\\textbackslash\\textasciitilde\\textasciicircum"
        "\\textunderscore\\textless\\textgreater\\textbar{} {\\tiny a}"
        "{\\scriptsize a}{\\footnotesize a}{\\small a}{\\normalsize a}"
        "{\\large a}{\\Large a} \\_\\%\\&\\#\\$\\{\\}\\,\\ \\^{a}\\~{a}\\'{a}"
        "\\`{a}\\\"{a}\\={a}\\.{a} ~ caf\xe9 \u2013 \u20ac")
    runs = [
        ["decay.csv"],
        ["-o", "out/dec", "--show-points", "--title", every_text,
         "--xlabel", every_word, "--ylabel", "$U$ (\\textbf{V})",
         "decay.csv"],
        ["-y", "2,3", "-o", "cmp", "two.csv"],
        ["-y", "2,3", "-o", "sty", "--styles", "dashed,dotted", "--legend",
         "$a$,\\textbf{b}", "two.csv"],
        ["-y", "2,3", "-o", "col", "--color", "--styles", "dashdot,thick",
         "two.csv"],
    ]
    for args in runs:
        r = subprocess.run([zarn_fit] + args, cwd=seeds_dir,
                           capture_output=True, text=True, check=False)
        check("zarn-fit " + " ".join(args[:3]) + " runs",
              r.returncode in (0, 1), r.stderr)
    seeds = {}
    fits = ("decay-figure.tex", "out/dec-figure.tex", "cmp-figure.tex",
            "sty-figure.tex", "col-figure.tex")
    for name in fits:
        seeds[name] = open(os.path.join(seeds_dir, name),
                           encoding="utf-8", errors="surrogateescape").read()
    decay = seeds["decay-figure.tex"]
    seeds["jobname-figure.tex"] = decay.replace("{$0$}", "{\\^^6aobname}", 1)
    seeds["secret-figure.tex"] = decay.replace(
        "{$0$}", "{\\^^69nput{~/secret.txt}}", 1)
    seeds["unit-figure.tex"] = re.sub(
        r"^.*\n", "\\\\setlength{\\\\unitlength}{1mm \\\\message INJECTED "
        "100 62 -8 -9 -9 decay.tex}%\n", decay, count=1)
    pictures = [os.path.join(seeds_dir, p) for p in
                ("decay.tex", "out/dec.tex", "cmp-1.tex", "cmp-2.tex",
                 "sty-1.tex", "sty-2.tex", "col-1.tex", "col-2.tex")]
    trees = tex_trees()

    def take(text):
        path = os.path.join(root, "candidate.tex")
        with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(text)
        return subprocess.run([zarn_check, "--figure", path],
                              capture_output=True, check=False).returncode == 0

    for name in ("jobname-figure.tex", "secret-figure.tex", "unit-figure.tex"):
        check("reproducer %s refused" % name, not take(seeds[name]))

    def place(index, text):
        folder = os.path.join(root, "m%03d" % index)
        os.makedirs(folder)
        for p in pictures:
            shutil.copy(p, folder)
        with open(os.path.join(folder, "m-figure.tex"), "w", encoding="utf-8",
                  errors="surrogateescape") as f:
            f.write(text)
        return folder

    # The baseline: what zarn-fit's own figures run, one of them with every
    # text command, the others with several curves, styles and colours.
    baseline = set()
    for index, name in enumerate(fits):
        base = place(900 + index, seeds[name])
        status, out, err = typeset(preview, wrapper_dir, home, base,
                                   "m-figure.tex")
        if not check("zarn-fit's %s typesets" % name, status == 0, err):
            return 1
        baseline |= traced_commands(open(os.path.join(base, "preview.log"),
                                         errors="replace").read())
    for index, name in enumerate(fits):
        judge(name, os.path.join(root, "m%03d" % (900 + index)), 0, "", "",
              trees, baseline)

    rng = random.Random(2027)
    names = sorted(seeds)
    taken, tried, seen = [], 0, set()
    while tried < 1500 and len(taken) < 80:
        text = mutate(rng, seeds[rng.choice(names)])
        tried += 1
        if text in seen:
            continue
        seen.add(text)
        if take(text):
            taken.append(text)
    check("mutants taken by the check and typeset: %d of %d" %
          (len(taken), tried), len(taken) >= 20, show=True)

    def one(index, text):
        folder = place(index, text)
        status, out, err = typeset(preview, wrapper_dir, home, folder,
                                   "m-figure.tex")
        return index, folder, status, out, err

    typeset_ok = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        for index, folder, status, out, err in pool.map(
                lambda a: one(*a), enumerate(taken, start=1)):
            case = "mutant %d" % index
            if status == 2 and "No such file or directory" in err:
                continue  # its \input names no picture beside it
            typeset_ok += status == 0
            if judge(case, folder, status, out, err, trees, baseline):
                print("      its text:\n" + open(os.path.join(
                    folder, "m-figure.tex"), errors="replace").read())
    check("mutants that typeset: %d" % typeset_ok, typeset_ok >= 10,
          show=True)
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
