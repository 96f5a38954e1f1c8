/*
 * Connects the trip screens and engines to the service registry, so that other code can call them
 * through abstract interfaces. Each adapter class in the unnamed namespace implements one
 * interface and forwards to a free function, a static method or a km and time engine.
 * RegistrarViagens hands one instance of each adapter to TServico, adds openers that are found by
 * name, and calls the registration functions of related groups. RemoverServicosViagens removes the
 * services again. The adapters hold no fields, so nothing carries over from one call to the next.
 */
#include "uViagens.h"

#include "KyKmTempo.h"
#include "uAbridores.h"
#include "uBaldeacoes.h"
#include "uCadViagem.h"
#include "uConsHorarioAlvos.h"
#include "uConsCarroTransito.h"
#include "uConsViagemDlg.h"
#include "uEscalaVeiculo.h"
#include "uDigitacaoCarroTransito.h"
#include "uGerarViagemDlg.h"
#include "uHorarioData.h"
#include "uLocalizarHorarioDlg.h"
#include "uLocalizarViagemDlg.h"
#include "uResumoViagem.h"
#include "uServicosViagem.h"
#include "uTransfViagem.h"
#include "uViagemEscala.h"
#include "uAtualizarViagem.h"

namespace {

// Runs an engine and copies its items into plain values. The caller must have set the engine's key
// (schedule, and date if it has one) beforehand, because Atualizar runs here. The copy matters
// since both callers use a local engine that is gone once they return. An engine with no items
// gives an empty vector.
std::vector<TKmTempoParada> Paradas(TKyBaseKmTempo& Motor, SqlConnection& Conexao)
{
    // The connection must be in place before Atualizar, and Itens is read after it.
    Motor.Connection = &Conexao;
    Motor.Atualizar();
    std::vector<TKmTempoParada> r;
    r.reserve(Motor.Itens().Count());
    for (int i = 0; i < Motor.Itens().Count(); ++i) {
        const TKyKmTempoItem& t = *Motor.Itens()[i];
        // The values are matched to the fields of TKmTempoParada by position, six for distance
        // after the two ids and then the times. Keep this order in step with the struct, as two
        // swapped values of the same type would still compile.
        r.push_back({t.ComplementoRota_Id, t.Seccionamento_Id, t.KmPercurso, t.KmDesvioChegada, t.KmParada,
                     t.KmDesvioSaida, t.KmTotal, t.TempoPercurso, t.TempoDesvioChegada, t.TempoParada,
                     t.TempoDesvioSaida, t.TempoTotal});
    }
    return r;
}

class TServicosViagemTS : public TServicosViagem {
public:
    // The leading :: selects the free function. Without it the name would resolve to this method,
    // which has the same parameters, and it would call itself without end.
    bool LocalizarHorario(THorario& Dados, const QString& Filtro) override { return ::LocalizarHorario(Dados, Filtro); }
    std::vector<TKmTempoParada> KmTempoHorario(SqlConnection& Conexao, int Horario_Id) override
    {
        TKyKmTempoHorario motor;
        motor.setHorario_Id(Horario_Id);
        return Paradas(motor, Conexao);
    }
    std::vector<TKmTempoParada> KmTempoHorarioData(SqlConnection& Conexao, int Horario_Id,
                                                   const TDateTime& DataSaida) override
    {
        TKyKmTempoHorarioData motor;
        motor.setHorario_Id(Horario_Id);
        // The date is set as well as the schedule id, and both before Paradas, which starts the
        // calculation.
        motor.setDataSaida(DataSaida);
        return Paradas(motor, Conexao);
    }
};

class TAbrirGerarViagemTS : public TAbrirGerarViagem {
public:
    void Abrir(const QString& Linha_Codigo, const QString& HoraSaida, const QString& Sentido,
               const QString& DataInicial, const QString& DataFinal) override
    {
        AbrirGerarViagem(Linha_Codigo, HoraSaida, Sentido, DataInicial, DataFinal, nullptr);
    }
};

class TExibirConsViagemTS : public TExibirConsViagem {
public:
    void Abrir(const QString& Linha_Codigo, const QString& HoraSaida, const QString& Sentido, const QString& Tipo,
               const QString& DataInicial, const QString& DataFinal) override
    {
        // Tipo is fourth in the interface but last in this function. A call Abrir(L, H, S, T, D1,
        // D2) becomes ExibirConsViagem(L, H, S, D1, D2, T). As all six are strings, passing them
        // straight through would compile and put the type in the place of the first date.
        ExibirConsViagem(Linha_Codigo, HoraSaida, Sentido, DataInicial, DataFinal, Tipo);
    }
};

// The trip registry on the trips of a filter, for the screens below that show one trip.
class TExibirCadViagemTS : public TExibirCadastroFiltrado {
public:
    void Exibir(const QString& Filtro) override { TFBaseAssDB::ClassExibir<TFCadViagem>(Filtro); }
};

// The crew and vehicle scale for the lookups: one trip, or the trips of one trip's map number.
class TAbrirViagemEscalaTS : public TAbrirViagemEscala {
public:
    void Abrir(TDateTime DataSaidaInicial, TDateTime DataSaidaFinal, int Viagem_Id) override
    {
        AbrirViagemEscala(DataSaidaInicial, DataSaidaFinal, Viagem_Id);
    }
};

class TAbrirViagemEscalaVizoTS : public TAbrirViagemEscalaVizo {
public:
    void Abrir(int Viagem_Id, TDateTime DataSaida) override { AbrirViagemEscalaVizo(Viagem_Id, DataSaida); }
};

// The vehicle-in-transit screens other screens open modally, only for users who may open them.
class TAbrirDigitacaoCarroTransitoTS : public TAbrirDigitacaoCarroTransito {
public:
    // Abrir below doesn't repeat this check, so a caller asks here first.
    bool Disponivel() override { return DigitacaoCarroTransitoPermitida(); }
    void Abrir(int VizoViagem, bool SomenteEncomenda) override
    {
        AbrirDigitacaoCarroTransito(VizoViagem, SomenteEncomenda);
    }
};

class TAbrirConsCarroTransitoTS : public TAbrirConsCarroTransito {
public:
    void Abrir(const QString& Linha_Codigo, const QString& Linha_Descricao, const QString& Sentido, TDateTime DataSaida,
               TDateTime HoraSaida) override
    {
        AbrirConsCarroTransito(Linha_Codigo, Linha_Descricao, Sentido, DataSaida, HoraSaida);
    }
};

class TConfirmarViagensTS : public TConfirmarViagens {
public:
    void Confirmar(const QList<int>& Viagens, bool Silencio, bool EnviarLote) override
    {
        TAtualizarViagem::ClassConfirmarViagem(Viagens, Silencio, EnviarLote);
    }
};

class TLocalizarViagemTS : public TLocalizarViagem {
public:
    // Needs :: to reach the free function, since LocalizarViagem is looked up in the global scope
    // whatever the class or its base declares.
    bool Localizar(TViagem& Dados, const QString& Filtro) override { return ::LocalizarViagem(Dados, Filtro); }
};

class TAdicionarSituacaoViagemTS : public TAdicionarSituacaoViagem {
public:
    void Adicionar(const QList<int>& Viagens, const QString& Situacao, const QString& TipoBloqueio,
                   const QString& Obs) override
    {
        // The second argument is fixed at true and the last at 0; users of this service can't
        // choose them.
        TAtualizarViagem::ClassAdicionarSituacao(Viagens, true, Situacao, TipoBloqueio, Obs, 0);
    }
};

} // namespace

// Each make_unique result is moved into the registry, which from then on holds the adapter. A
// service added here needs its matching Remover in RemoverServicosViagens.
void RegistrarViagens()
{
    TServico<TServicosViagem>::Registrar(std::make_unique<TServicosViagemTS>());
    TServico<TAbrirGerarViagem>::Registrar(std::make_unique<TAbrirGerarViagemTS>());
    TServico<TExibirConsViagem>::Registrar(std::make_unique<TExibirConsViagemTS>());
    // This interface is registered under a key, so the same interface can serve several
    // registries. Removal has to use exactly the same text.
    TServico<TExibirCadastroFiltrado>::Registrar(QStringLiteral("TFCadViagem"), std::make_unique<TExibirCadViagemTS>());
    // The lambda gives the opener a form with no arguments and no result, whatever the wrapped
    // function returns.
    RegistrarAbridor(QStringLiteral("ExibirCadViagem"), [] { ExibirCadViagem(); });
    RegistrarAbridor(QStringLiteral("ExibirHorarioData"), [] { ExibirHorarioData(); });
    TServico<TAbrirViagemEscala>::Registrar(std::make_unique<TAbrirViagemEscalaTS>());
    TServico<TAbrirViagemEscalaVizo>::Registrar(std::make_unique<TAbrirViagemEscalaVizoTS>());
    RegistrarAbridor(QStringLiteral("ExibirViagemEscala"), [] { ExibirViagemEscala(); });
    RegistrarVeiculosViagem();
    // Vehicle in transit.
    TServico<TAbrirDigitacaoCarroTransito>::Registrar(std::make_unique<TAbrirDigitacaoCarroTransitoTS>());
    TServico<TAbrirConsCarroTransito>::Registrar(std::make_unique<TAbrirConsCarroTransitoTS>());
    RegistrarAbridor(QStringLiteral("ExibirDigitacaoCarroTransito"), [] { ExibirDigitacaoCarroTransito(); });
    RegistrarAbridor(QStringLiteral("ExibirConsCarroTransito"), [] { ExibirConsCarroTransito(); });
    TServico<TConfirmarViagens>::Registrar(std::make_unique<TConfirmarViagensTS>());
    TServico<TLocalizarViagem>::Registrar(std::make_unique<TLocalizarViagemTS>());
    TServico<TAdicionarSituacaoViagem>::Registrar(std::make_unique<TAdicionarSituacaoViagemTS>());
    RegistrarBaldeacoes();
    RegistrarTransfViagem();
    RegistrarResumoViagem();
}

// Mirrors the service registrations above, including the four groups that register themselves
// through their own functions.
void RemoverServicosViagens()
{
    TServico<TServicosViagem>::Remover();
    TServico<TAbrirGerarViagem>::Remover();
    TServico<TExibirConsViagem>::Remover();
    TServico<TExibirCadastroFiltrado>::Remover(QStringLiteral("TFCadViagem"));
    TServico<TAbrirViagemEscala>::Remover();
    TServico<TAbrirViagemEscalaVizo>::Remover();
    RemoverVeiculosViagem();
    TServico<TAbrirDigitacaoCarroTransito>::Remover();
    TServico<TAbrirConsCarroTransito>::Remover();
    TServico<TConfirmarViagens>::Remover();
    TServico<TLocalizarViagem>::Remover();
    TServico<TAdicionarSituacaoViagem>::Remover();
    RemoverBaldeacoes();
    RemoverTransfViagem();
    RemoverResumoViagem();
}
