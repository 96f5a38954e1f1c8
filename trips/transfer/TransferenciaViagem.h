#pragma once

// The transfer of sold tickets from the trips of one departure (line, direction and time over a
// range of departure dates) to those of another, or the re-seating of one departure's tickets when
// both are the same: the departure checks and the block rule, the two ticket lists and the
// destination's stops, the verification of the confirmation list (stops, sale check, seats) and
// the commit of the changed tickets with their history, all in one transaction. Widget-free: the
// screen binds its grids to the lists and answers the questions through TTransfViagemDialogos.

#include "DateTime.h"
#include "Exception.h"
#include "KyHorarioTS.h"
#include "Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TDM;
class TKyClientDataSet;

// The page-one field a refusal of the departure checks points at.
enum class TCampoTransf { Linha, Sentido, DataInicial, DataFinal, HoraSaida };

// A refusal of the departure checks: the message, the group (origin or destination) and the field
// the user is taken to.
class ETransfViagem : public Exception {
public:
    ETransfViagem(const QString& Mensagem, bool Destino, TCampoTransf Campo)
        : Exception(Mensagem), FDestino(Destino), FCampo(Campo)
    {
    }
    bool Destino() const { return FDestino; }
    TCampoTransf Campo() const { return FCampo; }

private:
    bool FDestino;
    TCampoTransf FCampo;
};

// One group of page one as typed: the line code (already validated), "Ida" or "Volta", the range
// of departure dates and the departure time; a missing value is empty.
struct TPartidaTransf {
    QString Linha_Codigo;
    QString Sentido = QStringLiteral("Ida");
    std::optional<TDateTime> DataInicial;
    std::optional<TDateTime> DataFinal;
    std::optional<TDateTime> HoraSaida;
};

// The questions and boxes of the verification and the commit. The screen shows the library's
// boxes; the row-choice dialog makes its chosen stop the current record of the list it is given.
class TTransfViagemDialogos {
public:
    virtual ~TTransfViagemDialogos() = default;
    virtual bool EscolherSeccionamento(TKyClientDataSet& Seccionamentos, const QString& Texto) = 0;
    virtual void Aviso(const QString& Texto) = 0;
    virtual void Informacao(const QString& Texto) = 0;
    // "Existe divergência de poltrona, ...": Yes and No, No the default.
    virtual bool ConfirmarDivergencia(const QString& Texto) = 0;
    virtual bool ConferirSenha() = 0;
    // "Confirma a transferência das passagens?"
    virtual bool ConfirmarTransferencia(const QString& Texto) = 0;
};

// What a caller's transfer differs in; the trip transfer keeps the defaults.
struct TOpcoesTransf {
    // One departure date per group (the caller gives both ends of the range the same date): the
    // moved tickets take the destination's date, and seats are compared over the whole departure.
    bool DataUnica = false;
    // The moved tickets take the category of the destination trip's vehicle type.
    bool GravarCategoria = true;
    // Every new seat passes the sale's seat check under the departure's lock.
    bool VerificarPoltronaVenda = true;
    // The moved tickets (and their linked tickets) lose their pending BP-e emissions.
    bool ExcluirEmissaoPendente = false;
};

// The local departure at a boarding stop of a confirmed trip, and the category of its vehicle type.
struct TSaidaEmbarque {
    TDateTime SaidaLocal;
    QString CategoriaZVD;
};

class TTransferenciaViagem {
public:
    explicit TTransferenciaViagem(TDM& Modulo);
    ~TTransferenciaViagem();
    TTransferenciaViagem(const TTransferenciaViagem&) = delete;
    TTransferenciaViagem& operator=(const TTransferenciaViagem&) = delete;

    TPartidaTransf Origem;
    TPartidaTransf Destino;
    TOpcoesTransf Opcoes;

    // The selection list (Marcada), the confirmation list (Transf, NovaPoltrona) and the
    // destination's stops (Posicao, Codigo, Nome). Rows are never deleted from the ticket lists.
    TKyClientDataSet& cdsPasOrigem() const { return *FPasOrigem; }
    TKyClientDataSet& cdsPasDestino() const { return *FPasDestino; }
    TKyClientDataSet& cdsSeccDestino() const { return *FSeccDestino; }

    // Each holds the values of the last date of its range after the departure checks.
    const TKyHorarioVerifica& HorarioVerificaOrigem() const { return FHorarioVerificaOrigem; }
    const TKyHorarioVerifica& HorarioVerificaDestino() const { return FHorarioVerificaDestino; }
    int iQtdVizoPoltrona_Origem = 0;
    int iQtdVizoPoltrona_Destino = 0;

    // Same line, direction, dates and time on both sides; false when a value is missing.
    bool MesmoHorario() const;

    // The departure checks of one group: required fields, date order, the schedule verifier and
    // the block rule on every date of the range. Raise ETransfViagem.
    void ValidarHorarioOrigem();
    void ValidarHorarioDestino();
    // Both departures must be blocked: a normal trip by its schedule's stoppage or situation or
    // its own situation, an extra trip by its own situation only.
    void VerificarBloqueio(int Horario_Id, int Viagem_Id, TDateTime Data, TDateTime Hora, const QString& Sentido,
                           const QString& Linha, bool Destino);
    void VerificarBloqueioOrigem();
    void VerificarBloqueioDestino();

    // The valid tickets of the origin departure with a seat, none marked; the status text.
    QString CarregarPassagensOrigem();
    // The stops of the destination trip on the destination's last checked date (or of its
    // schedule in force then, when there is no trip), in travel order.
    void CarregarSeccionamentosDestino();
    // The marked tickets (every one in same-departure mode) moved onto the destination, followed
    // by the destination's own tickets; the status texts of the total (" passagem(s)") and of
    // the transfers (" transferência(s)").
    QStringList CarregarPassagensDestino();
    // 1-based position of the stop among the destination's stops; -1 when not there.
    int PosicaoSeccionamento(const QString& Codigo) const;

    // The marks: the current row toggled, all set or cleared; the status text of the count.
    QString AlternarMarca();
    QString Marcar(bool Marcada);
    int QtdMarcadas() const;
    static QString TextoMarcadas(int Qtd);

    // The typed new seat: trimmed; empty clears; "SL" as typed; 1 to 99 zero-filled to two
    // digits; anything else is refused with the field's label.
    static Variant NovaPoltrona(const QString& Texto);

    // A destination stop chosen for the current confirmation row's boarding or alighting stop;
    // false when cancelled.
    bool EscolherSeccionamento(bool Embarque, TTransfViagemDialogos& Dialogos);

    // The verification of the confirmation list; false on a silent stop (a cancelled choice, a
    // declined divergence or a failed password). Refusals are raised with the cursor on the row.
    bool Verificar(bool Confirmando, TTransfViagemDialogos& Dialogos);

    // The seat step of the verification alone: a row to be written with its new seat emptied is
    // refused; numeric new seats grouped by seat and travel date, two rows of one seat refused
    // when their stretches overlap (the divergence question when confirming); false on a silent
    // stop.
    bool VerificarPoltronas(bool Confirmando, TTransfViagemDialogos& Dialogos);
    // The commit's checks and question (block rule on both sides, the verification confirming);
    // false when it is not to be written.
    bool PrepararTransferencia(TTransfViagemDialogos& Dialogos);
    // Writes every changed ticket (and its linked ticket) with its history in one transaction on
    // the data module's connection; the warnings of tickets no longer found, shown after the
    // transaction has ended. A ticket whose destination has no confirmed trip refuses the whole.
    // The destination departures are locked as a sale locks them and every new seat passes the
    // sale's seat check: one sold, reserved or held since the verification refuses the whole with
    // the seat conflict's message, the list on its row. A deadlock starts the transfer over.
    QStringList GravarTransferencia();

    TSaidaEmbarque ConsultarSaidaEmbarque(const QString& Linha, const QString& Sentido, const QString& Embarque,
                                          TDateTime DataSaida, TDateTime HoraSaida);

    // The history text of a transfer (24 lines). Antigos: line, direction, date, time, seat,
    // boarding, alighting as they were; the new values follow from the row.
    struct TDadosHistorico {
        QString Linha, Sentido, DataSaida, HoraSaida, Poltrona, Embarque, Desembarque;
    };
    static QString TextoHistorico(const QString& Seccionamento, const QString& Usuario, TDateTime DataHoraServidor,
                                  const TDadosHistorico& Antigos, const TDadosHistorico& Novos);

private:
    void validarPartida(bool Destino);
    void carregarSeccionamentos(int Horario_Id, TDateTime Data, int Viagem_Id);
    struct TLista;
    TLista lerPassagens(const TPartidaTransf& Partida, bool ComPoltrona);
    bool verificarSeccionamentos(TTransfViagemDialogos& Dialogos);
    void verificarHorarioPassagens();
    void verificarPoltronasVazias();
    QString linhaDescricao(const QString& Codigo);
    QString seccionamentoNome(const QString& Codigo);

    TDM& FModulo;
    std::unique_ptr<TKyClientDataSet> FPasOrigem;
    std::unique_ptr<TKyClientDataSet> FPasDestino;
    std::unique_ptr<TKyClientDataSet> FSeccDestino;
    TKyHorarioVerifica FHorarioVerificaOrigem;
    TKyHorarioVerifica FHorarioVerificaDestino;
    // Looked up once per code while a commit runs.
    QHash<QString, QString> FLinhas;
    QHash<QString, QString> FSeccionamentos;
};
