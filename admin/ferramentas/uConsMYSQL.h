#pragma once

// The SQL console: the main database's tables and a table's columns, and a statement typed by
// the administrator run as written on the main connection, its rows in the data grid (which
// writes a posted change back).

#include "uBaseAssMap.h"

#include <memory>

class QListWidget;
class QPlainTextEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyZQuery;

class TFConsMYSQL : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsMYSQL(QWidget* AOwner = nullptr);
    ~TFConsMYSQL() override;

    WizardPage* pagResultado = nullptr;
    QListWidget* lstTabelas = nullptr;
    QListWidget* lstColunas = nullptr;
    QPlainTextEdit* mmoSQL = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyZQuery* Resultado() const { return m_resultado.get(); }

    void FormCreate() override;
    void lstTabelasDblClick();
    // A column dropped on the statement: a new line with its name and a comma.
    void SoltarColuna(const QString& Coluna);
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TKyZQuery> m_resultado;
};

TFConsMYSQL* ExibirConsSQL();
