#pragma once

// "Extrato de comissão": the commission movements of a closing line, of a closing or of an
// agency's day not closed yet, ticket by ticket, with the amount paid or still open.

#include "ExtratoComissao.h"
#include "uBaseDlg.h"

#include <memory>

class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyGridComandos;
class TKyZReadOnlyQuery;

class TFExtratoComissao : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFExtratoComissao(QWidget* AOwner = nullptr);
    ~TFExtratoComissao() override;

    TExtratoComissao FExtrato;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* cxGridResultado = nullptr;
    TKyDBGridFooter* cxGridResultadoRodape = nullptr;
    TKyGridComandos* popResultado = nullptr;
    TKyZReadOnlyQuery* QResultado() const { return FResultado.get(); }

    void Consultar(const TExtratoComissao& Extrato);

private:
    std::unique_ptr<TKyZReadOnlyQuery> FResultado;
};

void ExibirExtratoComissao(int FechamentoParceiro_Id, int FechamentoParceiroItem_Id);
void ExibirExtratoComissaoPendente(int Empresa_Id, int Seccionamento_Id, TDateTime DataMovimento);
