#pragma once

// "Detalhe de fechamento": the daily lines of one closing with their totals; "Detalhar comissão"
// opens the commission statement of the current line.

#include "DateTime.h"
#include "uBaseDlg.h"

#include <memory>

class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyGridComandos;
class TKyZReadOnlyQuery;

class TFDetalheFechamento : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFDetalheFechamento(QWidget* AOwner = nullptr);
    ~TFDetalheFechamento() override;

    int FFechamentoParceiro_Id = 0;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* cxGridResultado = nullptr;
    TKyDBGridFooter* cxGridResultadoRodape = nullptr;
    TKyGridComandos* popResultado = nullptr;
    TKyZReadOnlyQuery* QResultado() const { return FResultado.get(); }

    void Consultar(int FechamentoParceiro_Id, TDateTime DataInicial, TDateTime DataFinal);
    void DetalharComissao();

private:
    std::unique_ptr<TKyZReadOnlyQuery> FResultado;
};

void ExibirDetalheFechamento(int FechamentoParceiro_Id, TDateTime DataInicial, TDateTime DataFinal);
