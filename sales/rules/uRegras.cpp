#include "uRegras.h"

#include "uAbridores.h"
#include "uCadCupomDesconto.h"
#include "uCadCashback.h"
#include "uCadDesconto.h"
#include "uCadVendaBilhete.h"
#include "uCadVendaParcelamentoExcecao.h"
#include "uCadPrecificacao.h"
#include "uConsCupomDesconto.h"
#include "uCupomDescontoDetalhe.h"
#include "uConfigEmitirVoucher.h"
#include "uConsDesconto.h"
#include "uConsHorarioAlvos.h"
#include "uConsHorarioServicos.h"
#include "uConsTarifa.h"
#include "uServicos.h"

#include <memory>

namespace regras {

class TExibirRegraDescontoTS : public TExibirRegraDesconto {
public:
    void Exibir(const QString& Filtro) override { ExibirCadDescontoModal(Filtro); }
};

class TAbrirConsDescontoTS : public TAbrirConsDesconto {
public:
    void Abrir(const TConsDescontoParametros& Parametros) override { AbrirConsDescontoModal(Parametros); }
};

class TAbrirConsTarifaTS : public TAbrirConsTarifa {
public:
    void Abrir(const TConsTarifaParametros& Parametros) override { AbrirConsTarifaModal(Parametros); }
};

class TCupomDescontoTS : public ICupomDesconto {
public:
    void AbrirCupomDesconto(int Id) override { ::AbrirCupomDesconto(Id); }
};

} // namespace regras

void RegistrarRegras()
{
    RegistrarAbridor(QStringLiteral("ExibirCadDesconto"), [] { ExibirCadDesconto(); });
    RegistrarAbridor(QStringLiteral("ExibirConsDesconto"), [] { ExibirConsDesconto(); });
    RegistrarAbridor(QStringLiteral("ExibirCadPrecificacao"), [] { ExibirCadPrecificacao(); });
    RegistrarAbridor(QStringLiteral("ExibirCadCashback"), [] { ExibirCadCashback(); });
    RegistrarAbridor(QStringLiteral("ExibirCadVendaBilhete"), [] { ExibirCadVendaBilhete(); });
    RegistrarAbridor(QStringLiteral("ExibirCadVendaParcelamentoExcecao"), [] { ExibirCadVendaParcelamentoExcecao(); });
    RegistrarAbridor(QStringLiteral("ExibirConfigEmitirVoucher"), [] { ExibirConfigEmitirVoucher(); });
    RegistrarAbridor(QStringLiteral("ExibirConsTarifa"), [] { ExibirConsTarifa(); });
    RegistrarAbridor(QStringLiteral("ExibirFormCadCupomDesconto"), [] { ExibirFormCadCupomDesconto(); });
    RegistrarAbridor(QStringLiteral("ExibirConsCupomDesconto"), [] { ExibirConsCupomDesconto(); });
    TServico<ICupomDesconto>::Registrar(std::make_unique<regras::TCupomDescontoTS>());
    TServico<TExibirRegraDesconto>::Registrar(std::make_unique<regras::TExibirRegraDescontoTS>());
    TServico<TAbrirConsDesconto>::Registrar(std::make_unique<regras::TAbrirConsDescontoTS>());
    TServico<TAbrirConsTarifa>::Registrar(std::make_unique<regras::TAbrirConsTarifaTS>());
}
