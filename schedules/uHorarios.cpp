#include "uHorarios.h"

#include "uAberturaHorarioEmX.h"
#include "uAbridores.h"
#include "uCadHorario.h"
#include "uCadProgVendaPorDataViagem.h"
#include "uRegrasPorData.h"
#include "uCadHorarioVerao.h"
#include "uConsHorarioDlg.h"
#include "uCadHorarioConexao.h"
#include "uConsConexaoDlg.h"
#include "uConsHorarioAlvos.h"
#include "uServicos.h"
#include "uConsProgViagem.h"
#include "uConsultarTemposDeViagemDlg.h"
#include "uConsFichaMovimentacao.h"

namespace {

class TExibirCadHorarioConexaoTS : public TExibirCadastroFiltrado {
public:
    void Exibir(const QString& Filtro) override { TFBaseAssDB::ClassExibir<TFCadHorarioConexao>(Filtro); }
};

class TAbrirTrechosTemposViagemTS : public TAbrirTrechosTemposViagem {
public:
    void Abrir(int Viagem_Id) override { AbrirConsultarTemposDeViagem(Viagem_Id); }
};

class TAbrirFichaMovimentacaoTS : public TAbrirFichaMovimentacao {
public:
    bool Abrir(int Viagem_Id) override { return AbrirFichaMovimentacao(Viagem_Id); }
};

} // namespace

void RegistrarHorarios()
{
    RegistrarAbridor(QStringLiteral("ExibirCadHorario"), [] { ExibirCadHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirRegrasPorData"), [] { ExibirRegrasPorData(); });
    // Reached by name only: no menu item is bound to it.
    RegistrarAbridor(QStringLiteral("ExibirProgVendaPorDataViagem"), [] { ExibirProgVendaPorDataViagem(); });
    RegistrarAbridor(QStringLiteral("ExibirCadHorarioVerao"), [] { ExibirCadHorarioVerao(); });
    RegistrarAbridor(QStringLiteral("AbrirConsHorarioRodoviario"), [] { AbrirConsHorarioRodoviario(); });
    RegistrarAbridor(QStringLiteral("AbrirConsHorarioEncomenda"), [] { AbrirConsHorarioEncomenda(); });
    // The connection console: opened from the connection registry, no menu item of its own.
    RegistrarAbridor(QStringLiteral("ExibirConsConexao"), [] { ExibirConsConexao(); });
    // Connections: the registry from the menu, and on one connection from the screens that list them.
    RegistrarAbridor(QStringLiteral("ExibirCadHorarioConexao"), [] { ExibirCadHorarioConexao(); });
    TServico<TExibirCadastroFiltrado>::Registrar(QStringLiteral("TFCadHorarioConexao"),
                                                 std::make_unique<TExibirCadHorarioConexaoTS>());
    // The trip times per section, for the lookup's trip.
    TServico<TAbrirTrechosTemposViagem>::Registrar(std::make_unique<TAbrirTrechosTemposViagemTS>());
    // The movement sheet, for the lookup's trip.
    TServico<TAbrirFichaMovimentacao>::Registrar(std::make_unique<TAbrirFichaMovimentacaoTS>());
    RegistrarAbridor(QStringLiteral("ExibirConsProgViagem"), [] { ExibirConsProgViagem(); });
    // The linked trips: reached by name only, a new window at each call.
    RegistrarAbridor(QStringLiteral("ExibirAberturaHorarioEmX"), [] { ExibirAberturaHorarioEmX(); });
}
