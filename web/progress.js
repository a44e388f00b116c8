// "Napredak": the button below the screen and the view it opens over the screen, with the
// report of `tasto stats --html` made by the journal module, the learner's name, and the
// journal handed over: downloaded as the terminal's file, another brought in, erased.
// Escape or the button again goes back to the screen. Under the screen, one line says
// when progress is not being kept, and why.

import { chooseLanguage, languageInUse, languages, onLanguageChange, tr } from './messages.js';

function element(tag, properties = {}, children = []) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

export class ProgressView {
  // `backToScreen()` gives the keys back to the program.
  constructor({ journal, bar, backToScreen }) {
    this.journal = journal;
    this.bar = bar;
    this.backToScreen = backToScreen;
    this.button = element('button', { type: 'button', id: 'progress-button' });
    this.button.setAttribute('aria-controls', 'progress');
    this.button.setAttribute('aria-expanded', 'false');
    this.note = element('span', { id: 'journal-note' });
    this.note.setAttribute('role', 'status');
    bar.append(this.button, this.note);

    this.title = element('h2', { id: 'progress-title', tabIndex: -1 });
    this.download = element('button', { type: 'button', id: 'journal-download' });
    this.upload = element('button', { type: 'button', id: 'journal-upload' });
    this.uploadFile = element('input', { type: 'file', id: 'journal-file', hidden: true });
    this.erase = element('button', { type: 'button', id: 'journal-erase' });
    this.nameLabel = element('label', { htmlFor: 'learner-name' });
    this.name = element('input', { type: 'text', id: 'learner-name', maxLength: 60,
      autocomplete: 'name' });
    this.saveName = element('button', { type: 'submit', id: 'learner-name-save' });
    this.nameForm = element('form', { className: 'name' },
      [this.nameLabel, this.name, this.saveName]);
    this.languageLabel = element('label', { htmlFor: 'page-language' });
    this.language = element('select', { id: 'page-language' },
      languages.map(({ code, name }) => element('option', { value: code, textContent: name })));
    this.close = element('button', { type: 'button', id: 'progress-close' });
    this.message = element('p', { id: 'progress-message' });
    this.message.setAttribute('role', 'status');
    this.empty = element('p', { id: 'progress-empty', hidden: true });
    this.report = element('iframe', { id: 'progress-report', hidden: true });
    // The report's page shows, and the page may reach into it for Escape; it runs nothing.
    this.report.setAttribute('sandbox', 'allow-same-origin');
    this.view = element('section', { id: 'progress', hidden: true }, [
      element('header', {}, [
        this.title,
        element('div', { className: 'actions' }, [
          this.download, this.upload, this.uploadFile, this.erase, this.languageLabel,
          this.language, this.close,
        ]),
        this.nameForm,
        this.message,
      ]),
      this.empty,
      this.report,
    ]);
    this.view.setAttribute('aria-labelledby', 'progress-title');
    this.view.setAttribute('role', 'region');
    document.body.append(this.view);

    this.button.addEventListener('click', () => (this.isOpen ? this.hide() : this.show()));
    this.close.addEventListener('click', () => this.hide());
    this.download.addEventListener('click', () => this.#download());
    this.upload.addEventListener('click', () => this.uploadFile.click());
    this.uploadFile.addEventListener('change', () => {
      const [file] = this.uploadFile.files;
      this.uploadFile.value = '';
      if (file) this.#bringIn(file);
    });
    this.erase.addEventListener('click', () => this.#erase());
    this.nameForm.addEventListener('submit', (event) => {
      event.preventDefault();
      this.#setName(this.name.value);
    });
    this.language.addEventListener('change', () => chooseLanguage(this.language.value));
    this.report.addEventListener('load', () =>
      this.report.contentWindow?.addEventListener('keydown', (event) => this.#onKey(event)));
    // Before the program's own listener: while the view is open, keys are the view's.
    window.addEventListener('keydown', (event) => this.#onKey(event), { capture: true });
    window.addEventListener('resize', () => {
      if (this.isOpen) this.#cover(true);
    });
    onLanguageChange(() => {
      this.#label();
      if (this.isOpen) this.#showReport();
    });
    this.problem = null;
    this.#label();
  }

  get isOpen() {
    return !this.view.hidden;
  }

  #label() {
    this.button.textContent = tr('Progress');
    this.title.textContent = tr('Progress');
    this.download.textContent = tr('Download the journal');
    this.upload.textContent = tr('Bring in a journal');
    this.erase.textContent = tr('Erase the journal');
    this.nameLabel.textContent = tr("Learner's name");
    this.saveName.textContent = tr('Save the name');
    this.languageLabel.textContent = tr('Language');
    this.language.value = languageInUse();
    this.close.textContent = tr('Back to the screen (Esc)');
    this.empty.textContent = tr('No exercise has been finished yet.');
    this.report.title = tr('Progress report');
    this.#showProblem();
  }

  #onKey(event) {
    if (!this.isOpen) return;
    event.stopPropagation();
    if (event.key === 'Escape') {
      event.preventDefault();
      this.hide();
    }
  }

  async show() {
    this.view.hidden = false;
    this.#cover(true);
    this.button.setAttribute('aria-expanded', 'true');
    this.message.textContent = '';
    this.title.focus();
    await this.#showReport();
  }

  hide() {
    this.view.hidden = true;
    this.#cover(false);
    this.button.setAttribute('aria-expanded', 'false');
    this.backToScreen();
  }

  // The view lies over everything of the page but the bar, whose button closes it again;
  // what it covers can be neither reached nor read meanwhile.
  #cover(covering) {
    this.view.style.bottom = `${window.innerHeight - this.bar.getBoundingClientRect().top}px`;
    for (const part of this.bar.parentElement.children) if (part !== this.bar) part.inert = covering;
  }

  async #showReport() {
    this.view.setAttribute('aria-busy', 'true');
    try {
      const { page, name } = await this.journal.report(tr('The journal of this browser'));
      this.name.value = name;
      this.empty.hidden = page !== '';
      this.report.hidden = page === '';
      this.download.disabled = page === '';
      this.report.srcdoc = page;
    } catch (error) {
      console.error('TASTO: no report', error);
      this.empty.hidden = true;
      this.report.hidden = true;
      this.message.textContent = tr('The report cannot be shown: {1}.', this.journal.reasonOf(error));
    } finally {
      this.view.removeAttribute('aria-busy');
    }
  }

  async #download() {
    try {
      const bytes = await this.journal.file();
      if (bytes.length === 0) {
        this.message.textContent = tr('No exercise has been finished yet.');
        return;
      }
      const address = URL.createObjectURL(new Blob([bytes], { type: 'application/vnd.sqlite3' }));
      element('a', { href: address, download: 'journal.sqlite3' }).click();
      setTimeout(() => URL.revokeObjectURL(address), 60000);
      this.message.textContent = tr('The journal is saved as journal.sqlite3: the terminal edition reads it with TASTO_JOURNAL=journal.sqlite3 tasto stats.');
    } catch (error) {
      this.message.textContent = tr('The journal cannot be downloaded: {1}.', this.journal.reasonOf(error));
    }
  }

  async #bringIn(file) {
    try {
      const { added, alreadyThere } = await this.journal.merge(
        new Uint8Array(await file.arrayBuffer()));
      await this.#showReport();
      this.message.textContent = added
        ? tr('Exercises brought in from {1}: {2} (already here: {3}).', file.name, added, alreadyThere)
        : tr('Nothing new in {1}: its exercises are here already.', file.name);
    } catch (error) {
      this.message.textContent = tr('{1} is not brought in: {2}.', file.name,
        this.journal.reasonOf(error));
    }
  }

  async #setName(name) {
    try {
      const taken = await this.journal.setName(name);
      this.message.textContent = taken ? tr('The name is saved.')
        : tr('The name is not saved: at most 60 letters, without control characters.');
    } catch (error) {
      this.message.textContent = tr('The name is not saved: {1}.', this.journal.reasonOf(error));
    }
  }

  async #erase() {
    if (!window.confirm(tr('Erase every exercise kept in this browser? This cannot be undone.')))
      return;
    try {
      await this.journal.erase();
      await this.#showReport();
      this.message.textContent = tr('The journal is erased.');
    } catch (error) {
      this.message.textContent = tr('The journal cannot be erased: {1}.', this.journal.reasonOf(error));
    }
  }

  // What kept the last exercises out of the journal; null when all are kept.
  keeping(error) {
    this.problem = error;
    this.#showProblem();
  }

  #showProblem() {
    this.note.textContent = this.problem
      ? tr('Progress is not being kept: {1}.', this.journal.reasonOf(this.problem)) : '';
  }
}
