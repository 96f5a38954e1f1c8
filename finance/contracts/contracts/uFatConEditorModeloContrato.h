#pragma once

// "Editor de Modelos de Contrato": the contract templates (ModeloContrato) edited in a rich-text
// editor that reads and writes their RTF (TextoRtf.h), with the merge field tree "Dados para
// Contrato" beside it: a name dragged from the tree onto the text is placed as "<<<name>>>"
// (MarcadoresContrato.h); groups are not dragged. The tool bar, the menus and the editor's own menu
// share one set of commands (clipboard, font, colour, alignment, find and replace, date and time);
// the status bar counts the characters. Templates are read and written only in the database.

#include "KyEventos.h"
#include "uBase.h"

#include <QTextCharFormat>
#include <QTreeWidget>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QMimeData;
class QPrinter;
class QStatusBar;
class QToolBar;
class TFindDialog;
class TKyDataSource;
class TKyZDataSet;
class TKywwDBNavigator;
class TKywwDBRichEdit;
class TReplaceDialog;

// The tree of merge fields: only a name's node is dragged, as the text it is placed as.
class TArvoreMarcadores : public QTreeWidget {
    Q_OBJECT
public:
    explicit TArvoreMarcadores(QWidget* Pai = nullptr);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& Itens) const override;
};

class TFFatConEditorModeloContrato : public TFBase {
    Q_OBJECT
public:
    explicit TFFatConEditorModeloContrato(QWidget* AOwner = nullptr);
    ~TFFatConEditorModeloContrato() override;

    TKyZDataSet* dsModelos = nullptr;
    TKyDataSource* dtsModelos = nullptr;
    TKywwDBNavigator* navModelos = nullptr;
    TKywwDBRichEdit* rchContrato = nullptr;
    TArvoreMarcadores* tvwMarcadores = nullptr;
    QToolBar* tbrFerramentas = nullptr;
    QFontComboBox* cbxFonte = nullptr;
    QComboBox* cbxTamanho = nullptr;
    QStatusBar* stbStatus = nullptr;
    QLabel* lblCaracteres = nullptr;
    QLabel* lblCaps = nullptr;
    QLabel* lblNum = nullptr;
    QLabel* lblInsert = nullptr;
    QMenu* popEditor = nullptr;

    // The commands, each shared by the tool bar, the menus and the editor's own menu.
    QAction* actConfImpressao = nullptr;
    QAction* actImprimir = nullptr;
    QAction* actSair = nullptr;
    QAction* actDesfazer = nullptr;
    QAction* actRecortar = nullptr;
    QAction* actCopiar = nullptr;
    QAction* actColar = nullptr;
    QAction* actLocalizar = nullptr;
    QAction* actSubstituir = nullptr;
    QAction* actSelecionarTudo = nullptr;
    QAction* actLimpar = nullptr;
    QAction* actData = nullptr;
    QAction* actHora = nullptr;
    QAction* actFontes = nullptr;
    QAction* actCores = nullptr;
    QAction* actEsquerda = nullptr;
    QAction* actCentralizar = nullptr;
    QAction* actDireita = nullptr;
    QAction* actNegrito = nullptr;
    QAction* actItalico = nullptr;
    QAction* actSublinhado = nullptr;
    QAction* actEditarCompleto = nullptr;

    void Preparar() override;
    // Today's date ("dddd, d' de 'MMMM' de 'yyyy") or the time ("hh Horas e mm Minutos") at the caret.
    void InserirData();
    void InserirHora();
    void ConfigurarImpressao();
    void Imprimir();
    // The find from the end of the selection (the start of the text without one) to the end, with
    // the dialog's case and whole-word options: the match selected; false, nothing changed, when
    // there is none.
    bool Localizar(const QString& Texto, bool MaiusculasMinusculas, bool PalavraInteira);
    // The first occurrence in the whole text (no options) selected and replaced; refused with
    // "A expressão "..." não foi encontrada." when there is none.
    void Substituir(const QString& Texto, const QString& Novo);
    void mniLocalizarClick();
    void mniSubstituirClick();
    void Limpar();
    // The format merged into the selection (the caret's format without one), the text in edit.
    void AplicarFormato(const QTextCharFormat& Formato);
    void Alinhar(Qt::Alignment Alinhamento);
    void mniFontesClick();
    void mniCoresClick();
    void cbxFonteChange();
    void cbxTamanhoChange();
    // "Editar": the text in the full editor "Editor de Contratos", taken back on OK.
    void mniEditarCompletoClick();
    // The tool bar and the menus following the selection: cut and copy with a selection, paste with
    // text on the clipboard, the style buttons, the font lists and the alignment.
    void AtualizarComandos();
    void AtualizarStatus();

protected:
    void FormCreate() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    // The text put in edit before a command changes it; false when it cannot be.
    bool editar();

    std::unique_ptr<QPrinter> FImpressora;
    TFindDialog* FLocalizar = nullptr;
    TReplaceDialog* FSubstituir = nullptr;
    TKyEventos FEventos; // the last member
};

TFFatConEditorModeloContrato* ExibirFatConEditorModeloContrato();
