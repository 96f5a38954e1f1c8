#pragma once

// The two audit browsers: the history of one audited table under the conditions of the first
// page, newest first and at most 5,000 rows, in the grid of the second; the browser with
// descriptions shows the table's and the column's descriptions beside their names and exports its
// grid. F2 opens the SQL console when the program has it.

#include "uBaseAssMap.h"

#include <memory>

class TKyClientDataSet;
class TKyDataSource;
class TKyDBEdit;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;
struct TFiltroHistorico;

// What both browsers share: the parameters as one record, the search run when the second page is
// asked for, the result's columns, and F2.
class TFConsHistoricoBase : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsHistoricoBase(QWidget* AOwner = nullptr);
    ~TFConsHistoricoBase() override;

    WizardPage* pagHistorico = nullptr;
    TKyClientDataSet* cdsParametros = nullptr;
    TKyDataSource* dtsParametros = nullptr;
    TKyDataSource* dtsHistorico = nullptr;
    TKyDBGrid* grdHistorico = nullptr;
    // The entity, which a search needs; each browser builds its own.
    TKyDBEdit* edtEntidade = nullptr;

    TKyZReadOnlyQuery* qryHistorico() const { return m_historico.get(); }

    // Refuses an empty entity, then searches behind the wait window; an empty result stays on
    // the parameters page with "Nenhum registro encontrado.".
    void Buscar();

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;
    // The search's conditions from the parameters.
    virtual TFiltroHistorico Filtro() const = 0;
    // Captions and widths of the result's columns.
    virtual void ApresentarResultado(TKyZReadOnlyQuery& Resultado) = 0;

private:
    std::unique_ptr<TKyZReadOnlyQuery> m_historico;
};

class TFConsHistorico : public TFConsHistoricoBase {
    Q_OBJECT
public:
    explicit TFConsHistorico(QWidget* AOwner = nullptr);

    void Preparar() override;

protected:
    TFiltroHistorico Filtro() const override;
    void ApresentarResultado(TKyZReadOnlyQuery& Resultado) override;
};

class TFConsHistoricoDescricao : public TFConsHistoricoBase {
    Q_OBJECT
public:
    explicit TFConsHistoricoDescricao(QWidget* AOwner = nullptr);
    ~TFConsHistoricoDescricao() override;

    TKywwDBNavigator* navHistorico = nullptr;
    TKywwNavButton* navExportar = nullptr;

    void Preparar() override;
    // The attribute list of the entity, rebuilt; the attribute chosen is its first row.
    void BuscarAtributos();
    TKyZReadOnlyQuery* qryAtributos() const { return m_atributos.get(); }

    void edtEntidadeButtonClick();
    void edtAtributoButtonClick();
    void navExportarClick();

protected:
    TFiltroHistorico Filtro() const override;
    void ApresentarResultado(TKyZReadOnlyQuery& Resultado) override;

private:
    void escolherAtributo();

    std::unique_ptr<TKyZReadOnlyQuery> m_atributos;
};

TFConsHistorico* ExibirConsHistorico();
TFConsHistoricoDescricao* ExibirConsHistoricoDescricao();
