#pragma once

// The trip update engine: one operation over every selected trip in one transaction — confirm
// the trips, copy an attribute of their schedules onto them again, copy the schedule's stops and
// times, restrictions, driver beds or special seats as valid on each trip's date, or append a
// situation. It starts its own transaction only when none is open on the write connection; inside
// a caller's it neither commits nor rolls back. No widget: the screen that runs it asks over the
// listed trips through Perguntar and moves its progress window through Passo.
//
// Trips are selected by their ids, bound as integers: callers never hand SQL text to it.

#include "DateTime.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class DataSet;
class SqlConnection;
class TKyZReadOnlyQuery;

// The trip's stops along LinhaKmTempo.KmTotal (inactive ones too): each must arrive after the
// previous one's arrival plus its stop, or "Os tempos da viagem estão incorretos para o
// seccionamento %s." names it.
void VerificarTempoViagem(SqlConnection& Conexao, int Viagem_Id);

class TAtualizarViagem {
public:
    TAtualizarViagem();
    ~TAtualizarViagem();
    TAtualizarViagem(const TAtualizarViagem&) = delete;
    TAtualizarViagem& operator=(const TAtualizarViagem&) = delete;

    // The trips the next operation runs on.
    QList<int> Viagens;
    // Kept as the callers give it; no operation reads it.
    bool EnviarLote = false;
    // Before anything is written: the selected trips (line, description, type, departure date and
    // time shown) and the operation's question; false leaves everything as it was. Unset: no question.
    std::function<bool(DataSet& Lista, const QString& Pergunta)> Perguntar;
    // After each trip's work; it may raise EAbort, which rolls the whole run back.
    std::function<void()> Passo;

    void ConfirmarViagem();
    void AtualizarTipoVeiculo();
    void AtualizarVizoPoltrona();
    void AtualizarIntermediaria();
    void AdicionarSituacao(const QString& Situacao, const QString& TipoBloqueio, const QString& Obs, int Secc_Id);
    // The stops valid on the trip's date with their times: through the dataset layer, audited,
    // or with plain statements.
    void AtualizarItem();
    void AtualizarItem_V2();
    // The times of the stops the trip has, audited.
    void AtualizarTempo();
    // Restrictions, beds and special seats: through the dataset layer, audited, or with plain
    // statements.
    void AtualizarRestricao();
    void AtualizarRestricao_V2();
    void AtualizarCamaMotorista();
    void AtualizarCamaMotoristav2();
    void AtualizarPoltronaEspecial();
    void AtualizarPoltronaEspecial_V2();

    // The operations as the screens run them: silent, or with the list and its question, the
    // progress window with Cancel and "Operação concluída com sucesso." at the end (the windows
    // are the screens': trips/registry/uAtualizarViagemTela.cpp).
    static void ClassConfirmarViagem(const QList<int>& Viagens, bool Silencio, bool EnviarLote = false);
    static void ClassAtualizarTipoVeiculo(const QList<int>& Viagens, bool Silencio);
    static void ClassAtualizarVizoPoltrona(const QList<int>& Viagens, bool Silencio);
    static void ClassAtualizarIntermediaria(const QList<int>& Viagens, bool Silencio);
    static void ClassAdicionarSituacao(const QList<int>& Viagens, bool Silencio, const QString& Situacao,
                                       const QString& TipoBloqueio, const QString& Obs, int Secc_Id);
    static void ClassAtualizarItem(const QList<int>& Viagens, bool Silencio, bool EnviarLote = false);
    static void ClassAtualizarItem_V2(const QList<int>& Viagens, bool Silencio, bool EnviarLote = false);
    static void ClassAtualizarTempo(const QList<int>& Viagens, bool Silencio, bool EnviarLote = false);
    static void ClassAtualizarRestricao(const QList<int>& Viagens, bool Silencio);
    static void ClassAtualizarCamaMotorista(const QList<int>& Viagens, bool Silencio);
    static void ClassAtualizarPoltronaEspecial(const QList<int>& Viagens, bool Silencio);
    static void ClassAtualizarRestricao_V2(const QList<int>& Viagens, bool Silencio, bool EnviarLote = false);
    static void ClassAtualizarCamaMotoristav2(const QList<int>& Viagens, bool Silencio);
    static void ClassAtualizarPoltronaEspecial_V2(const QList<int>& Viagens, bool Silencio, bool EnviarLote = false);

    // One trip of the selection, as the operations read it.
    struct TViagemSel {
        int Viagem_Id = 0;
        int Horario_Id = 0;
        QString Viagem_Tipo;
        TDateTime DataSaida;
        TDateTime HoraSaida;
        bool Confirmada = false;
        int SeccRef_Id = 0;
        int Horario_Intermediario = 0;
        int Horario_TipoVeiculo_Id = 0;
        int Horario_VizoPoltrona_Id = 0;
        int QtdItem = 0;
    };

private:
    // The common frame: selection, question, transaction, the work and the step per trip, the
    // schedule cache's invalidation when asked.
    void executar(const QString& Pergunta, bool Invalidar, const std::function<void(const TViagemSel&)>& Trabalho);
    SqlConnection& conexao() const;

    std::unique_ptr<TKyZReadOnlyQuery> m_selecao;
};
