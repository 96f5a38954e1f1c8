#pragma once

// The SQL editor "SQL" of one stored report: edits the query in GeraLst.SQL, runs the typed text
// with the test values its "@Nome=valor" lines give and shows the rows, prints the report in test
// mode (the stored text), and finds and replaces text.

#include "uBase.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class SqlConnection;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;
class TRsEditorSQL;

// The replace window of the editor: searches downwards, ignoring case, with no other options.
class TRsSubstituirDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRsSubstituirDlg(QWidget* owner = nullptr);

    QString FindText() const;
    void setFindText(const QString& text);
    QString ReplaceText() const;
    void setReplaceText(const QString& text);
    // Shows the window without a modal loop (or brings it to the front).
    void Execute();

    std::function<void(TRsSubstituirDlg&)> OnFind;
    std::function<void(TRsSubstituirDlg&)> OnReplace;
    std::function<void(TRsSubstituirDlg&)> OnReplaceAll;

    QLineEdit* edtLocalizar = nullptr;
    QLineEdit* edtSubstituir = nullptr;
    QPushButton* btnLocalizarProxima = nullptr;
    QPushButton* btnSubstituir = nullptr;
    QPushButton* btnSubstituirTudo = nullptr;
    QPushButton* btnCancelar = nullptr;
};

class TFRSSQL : public TFBase {
    Q_OBJECT
public:
    explicit TFRSSQL(QWidget* AOwner = nullptr);
    ~TFRSSQL() override;

    SqlConnection* Connection() const { return FConnection; }
    void setConnection(SqlConnection* connection) { FConnection = connection; }
    // The report's GeraLst.Codigo.
    std::int64_t Relatorio() const { return FRelatorio; }
    void setRelatorio(std::int64_t codigo) { FRelatorio = codigo; }

    // Reads the report and puts its query into the editor; every later change of the text is an
    // unsaved edit.
    void Preparar() override;

    // The commands of the navigator and of the editor's menu.
    // Asks "Confirma salvar?" and on Yes writes the text; false on No.
    bool Salvar();
    void Cancelar();
    void Atualizar();
    void Imprimir();
    void Executar();
    void Localizar();
    void LocalizarProximo();
    void Substituir();
    // Searches the text from the editor's selection on and selects the match, or tells that there
    // is none.
    void LocalizarTexto(const QString& Texto);

    // The text has changes not yet written.
    bool Modificado() const { return FModificado; }
    // The report as last read: GeraLst.Numero and SubTitulo.
    std::int64_t Numero() const { return FNumero; }
    QString SubTitulo() const { return FSubTitulo; }
    // The rows of the last run that succeeded (none before).
    TKyZReadOnlyQuery* QExec() const { return FQExec.get(); }

    // The last text asked for by "Localizar".
    QString TextoBusca;

    QLabel* lblSubTitulo = nullptr;
    TKywwDBNavigator* Navegador = nullptr;
    TKywwNavButton* navSalvar = nullptr;
    TKywwNavButton* navCancelar = nullptr;
    TKywwNavButton* navAtualizar = nullptr;
    TKywwNavButton* navMenu = nullptr;
    QTabWidget* pgcSQL = nullptr;
    QWidget* tabEditar = nullptr;
    QWidget* tabResultados = nullptr;
    TRsEditorSQL* SQLEditor = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKyDataSource* dsResultado = nullptr;
    QPlainTextEdit* memMsg = nullptr;
    QMenu* popSQL = nullptr;
    QAction* actSalvar = nullptr;
    QAction* actImprimir = nullptr;
    QAction* actExecutar = nullptr;
    QAction* actLocalizar = nullptr;
    QAction* actLocalizarProximo = nullptr;
    QAction* actSubstituir = nullptr;
    // Made on first use.
    TRsSubstituirDlg* dlgSubstituir = nullptr;

protected:
    // Unsaved changes are offered for saving; No closes without writing.
    void FormCloseQuery(bool& CanClose) override;

private:
    QAction* NovaAcao(const char* nome, const QString& texto, const QKeySequence& atalho,
                      std::function<void()> comando);
    void LerRegistro();
    void MostrarTexto(const QString& texto);
    void Gravar();
    void setModificado(bool modificado);
    void SelecionarTexto(int inicio, int tamanho);
    void NaoEncontrado(const QString& texto);
    void SubstituirPrimeiro(const QString& texto, const QString& novo);
    void SubstituirTodos(const QString& texto, const QString& novo);

    SqlConnection* FConnection = nullptr;
    std::int64_t FRelatorio = 0;
    std::unique_ptr<TKyZReadOnlyQuery> QRelatorio;
    std::int64_t FNumero = 0;
    QString FSubTitulo;
    std::unique_ptr<TKyZReadOnlyQuery> FQExec;
    bool FModificado = false;
    bool FCarregando = false;
};

// Creates the SQL editor for the report of GeraLst.Codigo `Codigo`, prepares it, shows it modally
// and frees it.
void ExibirRSSQL(SqlConnection* Connection, std::int64_t Codigo);
