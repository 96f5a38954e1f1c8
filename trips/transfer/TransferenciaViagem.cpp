/*
 * Moves tickets from one departure, or a range of dates of it, to another, through two in-memory
 * lists: the origin's tickets to mark and the rows to confirm. The departures are validated first,
 * which leaves in two verifiers the request and ids that the later steps read. The origin's
 * tickets are then loaded and marked, and the destination list is built from the marked rows plus
 * the tickets already there. Verificar checks stops, schedule and seats over that list, and
 * PrepararTransferencia adds the blocking checks and the user's confirmation. GravarTransferencia
 * finally locks, rereads and rewrites the tickets, with their history, starting over on a
 * deadlock.
 */
#include "TransferenciaViagem.h"

#include "ChavePassagem.h"
#include "DataModule.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyVerificaPoltronaTS.h"
#include "KyVizoLugarTS.h"
#include "RepeatedText.h"
#include "SqlTransaction.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

const QString SCampoTransferenciaEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SValorInvalido = QStringLiteral("Valor inválido no campo '%s'");
const QString SPassagemNaoEncontrada = QStringLiteral(
    "Passagem não encontrada ou indisponível no sistema.\rEmpresa: %s\rModelo: %s\rSérie: %s\rBilhete: %s");
const QString SPassagemCriancaNaoEncontrada = QStringLiteral("Passagem de criança não encontrada no sistema.");
const QString SMarcacaoDuplicada = QStringLiteral("Marcação duplicada da poltrona %s no trecho\r%s x %s");
const QString SViagemDestinoNaoEncontrada =
    QStringLiteral("Não há viagem confirmada do horário de destino para a passagem.\rEmpresa: %s\rModelo: %s\rSérie: "
                   "%s\rBilhete: %s\rSaída: %s");

// Whatever is not "Ida" becomes "2", an empty text included, so callers check for a blank
// direction beforehand. The ticket table holds this code, while the schedule tables hold the word.
QString SentidoCodigo(const QString& Sentido)
{
    return TextEquals(Sentido, QStringLiteral("Ida")) ? QStringLiteral("1") : QStringLiteral("2");
}

// The way back from SentidoCodigo: "1" gives "Ida" and any other code "Volta".
QString SentidoTexto(const QString& Codigo)
{
    return Codigo == QLatin1String("1") ? QStringLiteral("Ida") : QStringLiteral("Volta");
}

// The departure time as the verifier and the tickets hold it: hours and minutes.
TDateTime Minutos(TDateTime Hora)
{
    // Seconds are dropped: 08:15:40 becomes 08:15:00, so times from different sources compare
    // equal when they agree to the minute.
    const TDateTime::Parts p = Hora.timePart().decode();
    return TDateTime::fromTime(p.hour, p.minute);
}

QString HoraTexto(TDateTime Hora)
{
    // Also used to compare times: two values that print the same second count as equal, whatever
    // tiny fraction separates the numbers behind them.
    return FormatDateTime(QStringLiteral("hh:nn:ss"), Hora);
}

// The columns of both ticket lists, in their order; the first column is the mark (Marcada or
// Transf) and NovaPoltrona is only in the confirmation list.
std::vector<TKyCampoMemoria> CamposPassagem(bool Confirmacao)
{
    // NovaPoltrona is the one column without coSomenteLeitura, so it alone can be typed in. Code
    // that changes a stop has to use ForceValue, and the mark is unlocked for the moment of its
    // change. The order here must match ColTransf, because records are filled by position.
    std::vector<TKyCampoMemoria> c = {
        {"Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
        {Confirmacao ? "Transf" : "Marcada", ftBoolean, 0, " ", Confirmacao ? 2 : 3, coSomenteLeitura},
        {"Codigo", ftString, 5, nullptr, 0, coOculto | coSomenteLeitura},
        {"Modelo", ftString, 10, nullptr, 0, coOculto | coSomenteLeitura},
        {"Serie", ftString, 5, nullptr, 0, coOculto | coSomenteLeitura},
        {"Bilhete", ftString, 10, "Bilhete", 12, coSomenteLeitura},
        {"Poltrona", ftString, 2, "Poltrona", 2, coSomenteLeitura},
        {"TipoBilh", ftString, 2, nullptr, 0, coOculto | coSomenteLeitura},
        {"TipoBilhete", ftString, 25, "Tipo", 15, coSomenteLeitura},
        {"PassagemVinculada_Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
        {"Origem_Codigo", ftString, 4, nullptr, 0, coOculto | coSomenteLeitura},
        {"Origem_Nome", ftString, 30, "Origem", 15, coSomenteLeitura},
        {"Emb_Codigo", ftString, 4, nullptr, 0, coOculto | coSomenteLeitura},
        {"Emb_Nome", ftString, 30, "Embarque", 15, coSomenteLeitura},
        {"Destino_Codigo", ftString, 4, nullptr, 0, coOculto | coSomenteLeitura},
        {"Destino_Nome", ftString, 30, "Destino", 15, coSomenteLeitura},
        {"Desemb_Codigo", ftString, 4, nullptr, 0, coOculto | coSomenteLeitura},
        {"Desemb_Nome", ftString, 30, "Desembarque", 15, coSomenteLeitura},
        {"NovaPoltrona", ftString, 2, "Nova poltrona", 2},
        {"Linha_Codigo", ftString, 5, nullptr, 0, coOculto | coSomenteLeitura},
        {"Sentido", ftString, 5, nullptr, 0, coOculto | coSomenteLeitura},
        {"Categoria", ftString, 2, nullptr, 0, coOculto | coSomenteLeitura},
        {"DataSaida", ftDate, 0, "Saída", 15, coSomenteLeitura},
        {"DataViagem", ftDate, 0, "Viagem", 15, coSomenteLeitura},
        {"HoraSaida", ftTime, 0, nullptr, 0, coOculto | coSomenteLeitura},
        {"QtdPoltronas", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
    };
    // The selection list is the same layout less one column, so positions after NovaPoltrona lie
    // one lower there: Linha_Codigo is 19 in the confirmation list and 18 in the selection list.
    if (!Confirmacao)
        c.erase(std::find_if(c.begin(), c.end(), [](const TKyCampoMemoria& m) {
            return QLatin1String(m.Nome) == QLatin1String("NovaPoltrona");
        }));
    return c;
}

// Positions of the confirmation list's columns, as CamposPassagem(true) lists them; the selection
// list has the same without NovaPoltrona.
namespace ColTransf {
// Colunas comes last and so equals the number of columns, 26, which sizes a fresh record. A column
// added to CamposPassagem needs its entry at the same place here, or values land under the wrong
// field.
enum : std::size_t {
    Id,
    Marca,
    Codigo,
    Modelo,
    Serie,
    Bilhete,
    Poltrona,
    TipoBilh,
    TipoBilhete,
    Vinculada,
    OrigemCodigo,
    OrigemNome,
    EmbCodigo,
    EmbNome,
    DestinoCodigo,
    DestinoNome,
    DesembCodigo,
    DesembNome,
    NovaPoltrona,
    LinhaCodigo,
    Sentido,
    Categoria,
    DataSaida,
    DataViagem,
    HoraSaida,
    QtdPoltronas,
    Colunas
};
} // namespace ColTransf

// A text as a list column of that size keeps it, and as the server's TRIM leaves it when asked
// (spaces only, both ends).
Variant Texto(QString t, const TKyCampoMemoria& Campo, bool Aparar = false)
{
    // Trimming comes before the cut, so leading spaces do not use up the column's size: for a size
    // of 2, "  07 " gives "07", where cutting first would have kept two spaces. Tabs and other
    // blanks stay.
    if (Aparar) {
        qsizetype i = 0, f = t.size();
        while (i < f && t[i] == u' ')
            ++i;
        while (f > i && t[f - 1] == u' ')
            --f;
        if (i > 0 || f < t.size())
            t = t.mid(i, f - i);
    }
    // A size of 0 means no limit. The cut is made here because Preencher hands the records over as
    // they are.
    if (Campo.Tamanho > 0 && t.size() > Campo.Tamanho)
        t.truncate(Campo.Tamanho);
    return Variant(std::move(t));
}

// The list made afresh with these columns and records (values in column order, texts already cut
// to the column's size as the list keeps them).
void Preencher(TKyClientDataSet& ds, const std::vector<TKyCampoMemoria>& campos,
               std::vector<std::vector<Variant>> registros)
{
    // The definitions must be complete before the dataset is created from them, and titles, widths
    // and visibility are set afterwards, once the fields exist. Whatever a caller attached to a
    // field before this call has to be attached again.
    ds.Close();
    ds.FieldDefs().Clear();
    for (const TKyCampoMemoria& c : campos)
        ds.FieldDefs().Add(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
    ds.CreateDataSetFrom(std::move(registros));
    for (const TKyCampoMemoria& c : campos) {
        Field& f = ds.FieldByName(QString::fromLatin1(c.Nome));
        if (c.Rotulo)
            f.setDisplayLabel(QString::fromUtf8(c.Rotulo));
        // A width of 0 in the column table means unspecified and leaves the field's default.
        if (c.Largura > 0)
            f.setDisplayWidth(c.Largura);
        f.setVisible(!c.Opcoes.Tem(coOculto));
        f.setReadOnly(c.Opcoes.Tem(coSomenteLeitura));
        if (c.Tipo == ftTime)
            f.setDisplayFormat(QStringLiteral("hh:nn"));
    }
    ds.First();
}

// One row of a ticket list as the checks and the commit read it.
struct TLinhaPassagem {
    // Id is the row's number within its list, counted from 1 when the list is loaded, and not the
    // ticket's key in the database. Transf holds the mark of either list, whichever name the
    // column has there.
    int Id = 0;
    bool Transf = false;
    QString Codigo, Modelo, Serie, Bilhete, Poltrona, TipoBilh, TipoBilhete;
    int PassagemVinculada_Id = 0;
    QString Origem_Codigo, Origem_Nome, Emb_Codigo, Emb_Nome, Destino_Codigo, Destino_Nome, Desemb_Codigo, Desemb_Nome,
        NovaPoltrona, Linha_Codigo, Sentido, Categoria;
    TDateTime DataSaida, DataViagem, HoraSaida;
    int QtdPoltronas = 0;
};

// Every row of the list, read where it lies (the cursor stays, no scroll); in the order of the
// old seat when asked (rows of one seat keep the list's order). An edit in course is posted first.
std::vector<TLinhaPassagem> Linhas(TKyClientDataSet& ds, bool PorPoltrona)
{
    std::vector<TLinhaPassagem> r;
    // A closed list reads as an empty one, so callers can loop over the result without a test of
    // their own.
    if (!ds.Active())
        return r;
    // Posting first lets a seat still being typed reach the rows read below.
    ds.CheckBrowseMode();
    // The two kinds of list are told apart by the presence of NovaPoltrona, which also decides the
    // name of the mark column.
    const bool confirmacao = ds.FindField("NovaPoltrona") != nullptr;
    const Field& fMarca = ds.FieldByName(confirmacao ? "Transf" : "Marcada");
    const Field* fNova = confirmacao ? &ds.FieldByName("NovaPoltrona") : nullptr;
    const auto campo = [&ds](const char* n) -> const Field& { return ds.FieldByName(n); };
    // Fields are looked up by name once, before the loop, rather than for each row.
    const Field &fId = campo("Id"), &fCodigo = campo("Codigo"), &fModelo = campo("Modelo"), &fSerie = campo("Serie"),
                &fBilhete = campo("Bilhete"), &fPoltrona = campo("Poltrona"), &fTipoBilh = campo("TipoBilh"),
                &fTipoBilhete = campo("TipoBilhete"), &fVinculada = campo("PassagemVinculada_Id"),
                &fOrigemCodigo = campo("Origem_Codigo"), &fOrigemNome = campo("Origem_Nome"),
                &fEmbCodigo = campo("Emb_Codigo"), &fEmbNome = campo("Emb_Nome"),
                &fDestinoCodigo = campo("Destino_Codigo"), &fDestinoNome = campo("Destino_Nome"),
                &fDesembCodigo = campo("Desemb_Codigo"), &fDesembNome = campo("Desemb_Nome"),
                &fLinha = campo("Linha_Codigo"), &fSentido = campo("Sentido"), &fCategoria = campo("Categoria"),
                &fDataSaida = campo("DataSaida"), &fDataViagem = campo("DataViagem"), &fHoraSaida = campo("HoraSaida"),
                &fQtd = campo("QtdPoltronas");
    const int n = ds.RecordCount();
    r.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        // ViewValue addresses a row by its place in the list's current order, so the result
        // follows the index on date and seat unless the seat order is asked for.
        const auto t = [&ds, i](const Field& f) { return fieldValueText(ds.ViewValue(i, f), f.DataType()); };
        const auto v = [&ds, i](const Field& f) { return ds.ViewValue(i, f); };
        TLinhaPassagem l;
        l.Id = v(fId).toInt();
        l.Transf = v(fMarca).toBool();
        l.Codigo = t(fCodigo);
        l.Modelo = t(fModelo);
        l.Serie = t(fSerie);
        l.Bilhete = t(fBilhete);
        l.Poltrona = t(fPoltrona);
        l.TipoBilh = t(fTipoBilh);
        l.TipoBilhete = t(fTipoBilhete);
        l.PassagemVinculada_Id = v(fVinculada).toInt();
        l.Origem_Codigo = t(fOrigemCodigo);
        l.Origem_Nome = t(fOrigemNome);
        l.Emb_Codigo = t(fEmbCodigo);
        l.Emb_Nome = t(fEmbNome);
        l.Destino_Codigo = t(fDestinoCodigo);
        l.Destino_Nome = t(fDestinoNome);
        l.Desemb_Codigo = t(fDesembCodigo);
        l.Desemb_Nome = t(fDesembNome);
        // Written as the ticket row keeps a seat, however the list came to hold it (a seat copied
        // from a row stored before seats had two digits).
        if (fNova)
            l.NovaPoltrona = PoltronaPassagem(t(*fNova));
        l.Linha_Codigo = t(fLinha);
        l.Sentido = t(fSentido);
        l.Categoria = t(fCategoria);
        l.DataSaida = v(fDataSaida).toDateTime();
        l.DataViagem = v(fDataViagem).toDateTime();
        l.HoraSaida = v(fHoraSaida).toDateTime();
        l.QtdPoltronas = v(fQtd).toInt();
        r.push_back(std::move(l));
    }
    // Seats compare as text, which for two-digit seats is also their numeric order: "07" comes
    // before "12". "SL" sorts after the numbers.
    if (PorPoltrona)
        std::stable_sort(r.begin(), r.end(),
                         [](const TLinhaPassagem& a, const TLinhaPassagem& b) { return a.Poltrona < b.Poltrona; });
    return r;
}

// The highest seat of the seat map of the departure's trip on each date of a range (the trip's
// map, else its schedule's), and of the maps of every vehicle assigned to any stretch of those
// trips, cancelled assignments included.
const QString SMapasPartida = QStringLiteral(R"(
    SELECT Viagem.DataSaida, MAX(VizoPoltronaItem.Numero) AS QtdPoltronas
      FROM Linha
      JOIN Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = :SentidoTexto
      JOIN Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.HoraSaida = :Hora
           AND Viagem.DataSaida BETWEEN :Inicio AND :Fim
      JOIN VizoPoltronaItem ON VizoPoltronaItem.VizoPoltrona_Id = IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id)
     WHERE Linha.Codigo = :Linha
     GROUP BY Viagem.DataSaida)");

// With no GROUP BY the aggregate gives one row even when nothing matches, and IFNULL turns its
// null into 0. lerPassagens takes that 0 as "no vehicle map" and falls back on the map of each
// date.
const QString SMapaEscalas = QStringLiteral(R"(
    SELECT IFNULL(MAX(VizoPoltronaItem.Numero), 0) AS QtdPoltronasEscalas
      FROM Linha
      JOIN Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = :SentidoTexto
      JOIN Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.HoraSaida = :Hora
           AND Viagem.DataSaida BETWEEN :Inicio AND :Fim
      JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id
      JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
      JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
      JOIN VizoPoltronaItem ON VizoPoltronaItem.VizoPoltrona_Id = Veiculo.VizoPoltrona_Id
     WHERE Linha.Codigo = :Linha)");

} // namespace

// The tickets read for one departure as confirmation rows (Id, mark and new seat still empty), and
// the capacity they give.
struct TTransferenciaViagem::TLista {
    // Each record is laid out as ColTransf says; the callers fill in the columns left null.
    std::vector<std::vector<Variant>> Registros;
    // Empty when no row yielded a seat count, which differs from a capacity of zero.
    std::optional<int> Capacidade;
};

// Both ticket lists and the list of stops are created open and empty, so grids can be bound to
// them before anything is loaded.
TTransferenciaViagem::TTransferenciaViagem(TDM& Modulo)
    : FModulo(Modulo), FPasOrigem(std::make_unique<TKyClientDataSet>()),
      FPasDestino(std::make_unique<TKyClientDataSet>()), FSeccDestino(std::make_unique<TKyClientDataSet>())
{
    FPasOrigem->setObjectName(QStringLiteral("cdsPasOrigem"));
    FPasDestino->setObjectName(QStringLiteral("cdsPasDestino"));
    FSeccDestino->setObjectName(QStringLiteral("cdsSeccDestino"));
    // Both ticket lists are kept by date and then seat, the order in which the grids show them and
    // ViewValue numbers their rows.
    FPasOrigem->setIndexFieldNames(QStringLiteral("DataSaida;Poltrona"));
    FPasDestino->setIndexFieldNames(QStringLiteral("DataSaida;Poltrona"));
    Preencher(*FPasOrigem, CamposPassagem(false), {});
    Preencher(*FPasDestino, CamposPassagem(true), {});
    Preencher(*FSeccDestino,
              {{"Posicao", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
               {"Codigo", ftString, 4, "Código", 8, coSomenteLeitura},
               {"Nome", ftString, 30, "Nome", 50, coSomenteLeitura}},
              {});
    // Rows are never deleted from the ticket lists; a mark changes by any edit of its row.
    for (TKyClientDataSet* ds : {FPasOrigem.get(), FPasDestino.get()})
        ds->BeforeDelete = [](DataSet&) { throw EAbort(); };
    // Beginning an edit is what toggles the mark: the handler unlocks the column, inverts it,
    // locks it again and posts. Code that edits a row of this list for another purpose would
    // therefore flip its mark.
    FPasOrigem->AfterEdit = [](DataSet& ds) {
        Field& m = ds.FieldByName("Marcada");
        m.setReadOnly(false);
        m.setAsBoolean(!m.AsBoolean());
        m.setReadOnly(true);
        ds.Post();
    };
    // Typed text passes through the validation of NovaPoltrona before it reaches the field, so a
    // seat out of range raises and is not stored.
    FPasDestino->FieldByName("NovaPoltrona").OnSetText = [](Field& f, const QString& t) {
        f.setValue(NovaPoltrona(t));
    };
}

TTransferenciaViagem::~TTransferenciaViagem() = default;

// True when both departures are the same line, direction, date range and time to the minute.
// CarregarPassagensDestino then treats the transfer as a change of seats within one departure, and
// must not list its tickets twice.
bool TTransferenciaViagem::MesmoHorario() const
{
    const auto igual = [](const std::optional<TDateTime>& a, const std::optional<TDateTime>& b, bool hora) {
        // A missing date or time makes the departures different, even when it is missing on both
        // sides.
        if (!a || !b)
            return false;
        return hora ? HoraTexto(Minutos(*a)) == HoraTexto(Minutos(*b)) : a->datePart() == b->datePart();
    };
    return !Origem.Linha_Codigo.isEmpty() && Origem.Linha_Codigo == Destino.Linha_Codigo
           && Origem.Sentido == Destino.Sentido && igual(Origem.DataInicial, Destino.DataInicial, false)
           && igual(Origem.DataFinal, Destino.DataFinal, false) && igual(Origem.HoraSaida, Destino.HoraSaida, true);
}

void TTransferenciaViagem::ValidarHorarioOrigem()
{
    validarPartida(false);
}

void TTransferenciaViagem::ValidarHorarioDestino()
{
    validarPartida(true);
}

// Raises ETransfViagem at the first problem, with the side and the field concerned, so the screen
// can tell where to take the user. Passing leaves the side's verifier loaded, which the later
// steps depend on.
void TTransferenciaViagem::validarPartida(bool Destino_)
{
    const TPartidaTransf& p = Destino_ ? Destino : Origem;
    const auto branco = [Destino_](const char* rotulo, TCampoTransf campo) {
        throw ETransfViagem(Format(SCampoTransferenciaEmBranco, {QString::fromUtf8(rotulo)}), Destino_, campo);
    };
    // branco throws, so the order of these tests is the order in which blanks are reported, and
    // the optionals dereferenced below are known to hold a value.
    if (p.Linha_Codigo.trimmed().isEmpty())
        branco("Linha", TCampoTransf::Linha);
    if (p.Sentido.isEmpty())
        branco("Sentido", TCampoTransf::Sentido);
    if (!p.DataInicial)
        branco(Opcoes.DataUnica ? "Data saída" : "Data saída inicial", TCampoTransf::DataInicial);
    if (!p.DataFinal)
        branco("Data saída final", TCampoTransf::DataFinal);
    if (!p.HoraSaida)
        branco("Hora saída", TCampoTransf::HoraSaida);
    // The time part is dropped so that the range compares and steps in whole days. A range of one
    // day has both ends equal and passes.
    const TDateTime inicio = p.DataInicial->datePart();
    const TDateTime fim = p.DataFinal->datePart();
    if (fim < inicio)
        throw ETransfViagem(Destino_ ? QStringLiteral("Data inicial não pode ser maior que data final.")
                                     : QStringLiteral("Data inicial não pode ser maior que a data final."),
                            Destino_, TCampoTransf::DataInicial);
    // The member verifier is used rather than a local one because its Horario_Id, Viagem_Id and
    // request outlive this call. After a range they describe its last date.
    TKyHorarioVerifica& v = Destino_ ? FHorarioVerificaDestino : FHorarioVerificaOrigem;
    const TDateTime hora = Minutos(*p.HoraSaida);
    const TDateTime hoje = FModulo.ZMisc.Date();
    // Both ends are included: a range of three days runs the verification and the blocking check
    // three times, and the first day that fails ends it.
    for (TDateTime d = inicio; d <= fim; d = d.addDays(1)) {
        const bool ok = v.Executar({
            .Connection = &FModulo.Connection,
            .Linha = p.Linha_Codigo,
            .Sentido = p.Sentido,
            .DataSaida = d,
            .HoraSaida = hora,
            .DataRef = hoje,
            // The origin may be emptied whatever its situation; the destination must still run.
            .Validacao = Destino_ ? TKyHorarioValidacaoLista{hvCancelamento, hvConclusao, hvFrequencia, hvDesativacao}
                                  : TKyHorarioValidacaoLista{},
        });
        // The destination fails on a negative result. The origin asks for no validations, so what
        // counts there is whether the verifier left an error message.
        if (Destino_ ? !ok : !v.MsgErro().isEmpty())
            throw ETransfViagem(v.MsgErro(), Destino_, TCampoTransf::Linha);
        VerificarBloqueio(v.Horario_Id(), v.Viagem_Id(), d, hora, p.Sentido, p.Linha_Codigo, Destino_);
    }
}

// Despite what the name may suggest, it raises when the departure is not blocked: tickets are
// moved only from and to departures taken out of normal running. Situations come from the latest
// record by Id, and a schedule or trip without a record counts as "Normal".
void TTransferenciaViagem::VerificarBloqueio(int Horario_Id, int Viagem_Id, TDateTime Data, TDateTime Hora,
                                             const QString& Sentido, const QString& Linha, bool Destino_)
{
    auto q = KyOpenQuery(FModulo.Connection, QStringLiteral(R"(
        SELECT EXISTS(SELECT 1 FROM HorarioParalisacao
                       WHERE HorarioParalisacao.Horario_Id = :Horario_Id
                         AND :Data BETWEEN HorarioParalisacao.DataInicial AND HorarioParalisacao.DataFinal)
                   AS Horario_Paralisado,
               IFNULL((SELECT HorarioSituacao.Situacao FROM HorarioSituacao
                        WHERE HorarioSituacao.Horario_Id = :Horario_Id
                        ORDER BY HorarioSituacao.Id DESC LIMIT 1), 'Normal') AS Horario_Situacao,
               IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao
                        WHERE ViagemSituacao.Viagem_Id = :Viagem_Id
                        ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') AS Viagem_Situacao,
               IFNULL((SELECT Viagem.Tipo FROM Viagem WHERE Viagem.Id = :Viagem_Id), 'Normal') AS Viagem_Tipo)"),
                         {{"Horario_Id", Horario_Id}, {"Viagem_Id", Viagem_Id}, {"Data", Data.datePart(), ftDate}});
    const auto normal = [&q](const char* campo) {
        return TextEquals(q->FieldByName(campo).AsString(), QStringLiteral("Normal"));
    };
    QString erro;
    // For a trip of type "Normal" one sign is enough: a stoppage covering the date, a schedule
    // situation other than "Normal", or a trip situation other than "Normal". For other types the
    // schedule says nothing and the trip's own situation decides. A Viagem_Id that matches no trip
    // falls in the first case.
    if (normal("Viagem_Tipo")) {
        if (!(q->FieldByName("Horario_Paralisado").AsInteger() == 1 || !normal("Horario_Situacao")
              || !normal("Viagem_Situacao")))
            erro = QStringLiteral("O horário não está bloqueado.");
    } else if (normal("Viagem_Situacao")) {
        erro = QStringLiteral("A viagem não está bloqueada.");
    }
    if (erro.isEmpty())
        return;
    // Date and time are added as numbers, days plus a fraction of a day: the date's number plus
    // 0.5 prints that date at 12:00.
    const TDateTime momento(Data.datePart().value() + Minutos(Hora).value());
    throw ETransfViagem(erro + QStringLiteral("\r") + Linha + QStringLiteral(" - ") + Sentido + QStringLiteral(" - ")
                            + FormatDateTime(QStringLiteral("dd/mm/yyyy - hh:nn"), momento),
                        Destino_, TCampoTransf::Linha);
}

// Asks again just before the commit, since the blocking may have been lifted after the departure
// was validated. It reads the request left in the verifier, so ValidarHorarioOrigem must have run
// before.
void TTransferenciaViagem::VerificarBloqueioOrigem()
{
    const TKyHorarioVerifica& v = FHorarioVerificaOrigem;
    const TVerificaHorario& p = v.Pedido();
    VerificarBloqueio(v.Horario_Id(), v.Viagem_Id(), p.DataSaida, p.HoraSaida, p.Sentido, p.Linha, false);
}

// The same repetition for the destination, from the request that ValidarHorarioDestino left
// behind.
void TTransferenciaViagem::VerificarBloqueioDestino()
{
    const TKyHorarioVerifica& v = FHorarioVerificaDestino;
    const TVerificaHorario& p = v.Pedido();
    VerificarBloqueio(v.Horario_Id(), v.Viagem_Id(), p.DataSaida, p.HoraSaida, p.Sentido, p.Linha, true);
}

// Reads the tickets of a departure over its date range into records for the confirmation list.
// ComPoltrona leaves out tickets without a seat: the origin asks for that, while the destination
// wants every occupant. The result is ordered by date, seat and ticket Id.
TTransferenciaViagem::TLista TTransferenciaViagem::lerPassagens(const TPartidaTransf& Partida, bool ComPoltrona)
{
    TLista lista;
    // An incomplete departure gives an empty list and no capacity rather than an error.
    if (!Partida.DataInicial || !Partida.DataFinal || !Partida.HoraSaida)
        return lista;
    // Two sets of binds are needed because the sources code the direction differently: the
    // schedule tables take the word, the ticket table "1" or "2".
    const SqlBinds bindsMapas = {{"Linha", Partida.Linha_Codigo},
                                 {"SentidoTexto", Partida.Sentido},
                                 {"Hora", Minutos(*Partida.HoraSaida), ftTime},
                                 {"Inicio", Partida.DataInicial->datePart(), ftDate},
                                 {"Fim", Partida.DataFinal->datePart(), ftDate}};
    const SqlBinds binds = {{"Empresa", FModulo.Linha_Empresa(Partida.Linha_Codigo)},
                            {"Sentido", SentidoCodigo(Partida.Sentido)},
                            {"Linha", Partida.Linha_Codigo},
                            {"Hora", Minutos(*Partida.HoraSaida), ftTime},
                            {"Inicio", Partida.DataInicial->datePart(), ftDate},
                            {"Fim", Partida.DataFinal->datePart(), ftDate}};
    // A reservation counts while its voucher keeps it and its boarding moment has not passed at
    // the boarding stop's local clock. Stop names and ticket types are joined by their unique codes;
    // the seat maps, one per date and one for the whole range, are read on their own below rather
    // than joined to every ticket.
    auto q = KyOpenQuery(FModulo.Connection,
                         QStringLiteral(R"(
        SELECT P.Codigo, P.Modelo, P.Serie, P.Bilhete, P.Poltrona, P.TipoBilh, TipoBilhete.Descricao AS TipoBilhete,
               IFNULL((SELECT PassagemVinculo.Passagem_Id_Vinculada FROM PassagemVinculo
                        WHERE PassagemVinculo.Passagem_Id_Principal = P.Id
                        ORDER BY PassagemVinculo.Id LIMIT 1), 0) AS PassagemVinculada_Id,
               P.CodOrig, Origem.Nome AS Origem_Nome, P.CodEmb, Embarque.Nome AS Emb_Nome,
               P.CodDes, Destino.Nome AS Destino_Nome, P.Desemb, Desembarque.Nome AS Desemb_Nome,
               P.CodLin, P.Sentido, P.Categ, P.Saida, P.Viagem, P.HorInic
          FROM RoDaz.MVDQA50 AS P
          LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = TRIM(P.TipoBilh)
          LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = P.CodOrig
          LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = P.CodEmb
          LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = P.CodDes
          LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = P.Desemb
         WHERE P.Empresa = :Empresa AND P.CodLin = :Linha AND P.Sentido = :Sentido AND P.HorInic = :Hora
           AND P.Saida BETWEEN :Inicio AND :Fim AND P.SitBilh = 'N')")
                             + (ComPoltrona ? QStringLiteral(" AND IFNULL(P.Poltrona, '') <> ''") : QString())
                             + QStringLiteral(R"(
           AND (TRIM(P.Modelo) <> 'RESERVA'
                OR (Func_RetornarReservaAlp(P.Id) AND P.Viagem IS NOT NULL AND P.HorPart IS NOT NULL
                    AND Func_HoraLocalSecc(Embarque.Id, CURRENT_TIMESTAMP) <= TIMESTAMP(P.Viagem, P.HorPart)))
         ORDER BY P.Saida, P.Poltrona, P.Id)"),
                         binds);
    // With no tickets the maps are not read at all, so the capacity stays empty and the caller
    // must find it by itself.
    if (q->IsEmpty())
        return lista;
    // Each date's map, then (without a date) the vehicles' largest map, in one statement.
    QHash<qint64, int> mapas;
    // Stays 0 unless an assigned vehicle has a seat map; 0 means "use the date's own map" in the
    // row loop.
    int escalas = 0;
    for (auto m = KyOpenQuery(FModulo.Connection,
                              QStringLiteral("SELECT Mapa.DataSaida, Mapa.QtdPoltronas FROM (") + SMapasPartida
                                  + QStringLiteral(") AS Mapa UNION ALL SELECT NULL, Escalas.QtdPoltronasEscalas"
                                                   " FROM (")
                                  + SMapaEscalas + QStringLiteral(") AS Escalas"),
                              bindsMapas);
         !m->Eof(); m->Next()) {
        // The null date marks the one row that comes from SMapaEscalas; the others are grouped by
        // date, so no date arrives twice.
        const Field& data = m->FieldByName("DataSaida");
        if (data.IsNull())
            escalas = m->FieldByName("QtdPoltronas").AsInteger();
        else
            mapas.insert(qint64(data.AsDateTime().datePart().value()), m->FieldByName("QtdPoltronas").AsInteger());
    }

    // Reserving for the whole result avoids moving the records about as the list grows.
    lista.Registros.reserve(std::size_t(q->RecordCount()));
    // The query's texts by the list's columns they fill; the ticket's codes trimmed of spaces.
    static const std::vector<TKyCampoMemoria> colunas = CamposPassagem(true);
    // A column's text the same as the row before's (a line, a stop, a type: most of them) is that
    // row's text shared, not decoded and kept again.
    struct TCampoTexto {
        const Field* Campo;
        std::size_t Coluna;
        bool Aparar;
        RepeatedText Anterior{};
    };
    const auto campo = [&q](const char* n, std::size_t c, bool aparar = false) {
        return TCampoTexto{&q->FieldByName(n), c, aparar};
    };
    // Pairs each query column with its place in the record, since the names differ: CodOrig fills
    // Origem_Codigo and Desemb fills Desemb_Codigo. Seat, series, ticket number, model and type
    // are trimmed as well, because they are compared with unpadded texts later.
    TCampoTexto textos[] = {campo("Codigo", ColTransf::Codigo),
                            campo("Modelo", ColTransf::Modelo, true),
                            campo("Serie", ColTransf::Serie, true),
                            campo("Bilhete", ColTransf::Bilhete, true),
                            campo("Poltrona", ColTransf::Poltrona, true),
                            campo("TipoBilh", ColTransf::TipoBilh, true),
                            campo("TipoBilhete", ColTransf::TipoBilhete),
                            campo("CodOrig", ColTransf::OrigemCodigo),
                            campo("Origem_Nome", ColTransf::OrigemNome),
                            campo("CodEmb", ColTransf::EmbCodigo),
                            campo("Emb_Nome", ColTransf::EmbNome),
                            campo("CodDes", ColTransf::DestinoCodigo),
                            campo("Destino_Nome", ColTransf::DestinoNome),
                            campo("Desemb", ColTransf::DesembCodigo),
                            campo("Desemb_Nome", ColTransf::DesembNome),
                            campo("CodLin", ColTransf::LinhaCodigo),
                            campo("Sentido", ColTransf::Sentido),
                            campo("Categ", ColTransf::Categoria)};
    const Field& fVinculada = q->FieldByName("PassagemVinculada_Id");
    const Field& fSaida = q->FieldByName("Saida");
    const Field& fViagem = q->FieldByName("Viagem");
    const Field& fHorInic = q->FieldByName("HorInic");
    for (; !q->Eof(); q->Next()) {
        // Starting from nulls means that a column not assigned below is a proper null and not an
        // undefined value.
        std::vector<Variant> r(ColTransf::Colunas, Variant::null());
        for (TCampoTexto& t : textos)
            r[t.Coluna] = t.Anterior.read(
                *q, *t.Campo, [&](const Field& f) { return Texto(f.AsString(), colunas[t.Coluna], t.Aparar); });
        r[ColTransf::Vinculada] = Variant(fVinculada.AsInteger());
        const TDateTime saida = fSaida.AsDateTime().datePart();
        // A zero date is stored as null so that the grid shows a blank instead of the calendar's
        // first day.
        r[ColTransf::DataSaida] = saida.isZero() ? Variant::null() : Variant(saida);
        if (!fViagem.IsNull() && !fViagem.AsDateTime().datePart().isZero())
            r[ColTransf::DataViagem] = Variant(fViagem.AsDateTime().datePart());
        r[ColTransf::HoraSaida] = Variant(fHorInic.AsDateTime().timePart());
        // The whole-day number is the key on both sides. A date without a map gives 0, which
        // leaves the capacity as it was.
        const int qtd = mapas.value(qint64(saida.value()), 0);
        r[ColTransf::QtdPoltronas] = Variant(qtd);
        // Each row in turn sets the capacity: the vehicles' maps first, else its own trip's map.
        if (escalas != 0)
            lista.Capacidade = escalas;
        else if (qtd != 0)
            lista.Capacidade = qtd;
        lista.Registros.push_back(std::move(r));
    }
    return lista;
}

// Loads the selection list with its marks off and returns the count for the label. Earlier marks
// are lost, because the list is replaced as a whole.
QString TTransferenciaViagem::CarregarPassagensOrigem()
{
    TLista lista = lerPassagens(Origem, true);
    int id = 0;
    for (std::vector<Variant>& r : lista.Registros) {
        // Ids run from 1 in the order read. They exist to find a row again by Locate, and
        // CarregarPassagensDestino numbers its rows anew.
        r[ColTransf::Id] = Variant(++id);
        r[ColTransf::Marca] = Variant(false);
        // The records come in the confirmation layout; taking out position 18 shifts the rest into
        // the 25 columns of the selection list.
        r.erase(r.begin() + std::ptrdiff_t(ColTransf::NovaPoltrona));
    }
    Preencher(*FPasOrigem, CamposPassagem(false), std::move(lista.Registros));
    // With a single departure date the two date columns would repeat one value on every row, so
    // they are hidden. This has to follow Preencher, which sets visibility from the column table.
    if (Opcoes.DataUnica)
        for (const char* c : {"DataSaida", "DataViagem"})
            FPasOrigem->FieldByName(c).setVisible(false);
    if (lista.Capacidade)
        iQtdVizoPoltrona_Origem = *lista.Capacidade;
    return QString::number(id) + QStringLiteral(" passagem(s)");
}

// Needs ValidarHorarioDestino to have run, as schedule, date and trip are taken from its verifier.
void TTransferenciaViagem::CarregarSeccionamentosDestino()
{
    const TKyHorarioVerifica& v = FHorarioVerificaDestino;
    carregarSeccionamentos(v.Horario_Id(), v.Pedido().DataSaida, v.Viagem_Id());
}

// Prefers the stops of the trip itself, in order of elapsed time, and uses the schedule's stops
// for the date when there is no trip yet.
void TTransferenciaViagem::carregarSeccionamentos(int Horario_Id, TDateTime Data, int Viagem_Id)
{
    auto q = Viagem_Id != 0 ? KyOpenQuery(FModulo.Connection, QStringLiteral(R"(
        SELECT Seccionamento.Codigo, Seccionamento.Nome
          FROM ViagemItem
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE ViagemItem.Viagem_Id = :Viagem_Id
         ORDER BY ViagemItem.TempoTotal, ViagemItem.Id)"),
                                          {{"Viagem_Id", Viagem_Id}})
                            : KyOpenQuery(FModulo.Connection, SKyParadasHorario,
                                          {{"Horario_Id", Horario_Id}, {"DataSaida", Data.datePart(), ftDate}});
    const std::vector<TKyCampoMemoria> campos = {{"Posicao", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
                                                 {"Codigo", ftString, 4, "Código", 8, coSomenteLeitura},
                                                 {"Nome", ftString, 30, "Nome", 50, coSomenteLeitura}};
    std::vector<std::vector<Variant>> registros;
    int posicao = 0;
    // Posicao numbers the stops 1, 2, 3 along the route. The seat check relies on that order to
    // decide whether two stretches overlap.
    for (; !q->Eof(); q->Next())
        registros.push_back({Variant(++posicao), Texto(q->FieldByName("Codigo").AsString(), campos[1]),
                             Texto(q->FieldByName("Nome").AsString(), campos[2])});
    Preencher(*FSeccDestino, campos, std::move(registros));
}

// Returns the stop's place along the destination's route, from 1, or -1 when the stop is not
// served or the list is closed. Callers test for a negative value to find stops that need
// replacing.
int TTransferenciaViagem::PosicaoSeccionamento(const QString& Codigo) const
{
    if (!FSeccDestino->Active())
        return -1;
    const Variant p = FSeccDestino->Lookup(QStringLiteral("Codigo"), {Variant(Codigo)}, QStringLiteral("Posicao"));
    return p.isNullOrUnassigned() ? -1 : p.toInt();
}

// Builds the confirmation list in two parts: rows from the selection list, then the tickets
// already on the destination. It returns the texts for the total and for the transfers.
// ValidarHorarioDestino and CarregarPassagensOrigem are expected to have run before it.
QStringList TTransferenciaViagem::CarregarPassagensDestino()
{
    const bool mesmo = MesmoHorario();
    static const std::vector<TKyCampoMemoria> colunas = CamposPassagem(true);
    const Variant linha = Texto(Destino.Linha_Codigo, colunas[ColTransf::LinhaCodigo]);
    const Variant sentido = Texto(SentidoCodigo(Destino.Sentido), colunas[ColTransf::Sentido]);
    const TDateTime hora = Destino.HoraSaida ? Minutos(*Destino.HoraSaida) : TDateTime();
    // Set only for a single departure. With a date range the variant stays null and each ticket
    // keeps its own departure date, so that it moves to the same day of the other schedule.
    const Variant data =
        Opcoes.DataUnica && Destino.DataInicial ? Variant(Destino.DataInicial->datePart()) : Variant::null();
    const auto novaPoltrona = [](std::vector<Variant>& r) {
        const Variant& p = r[ColTransf::Poltrona];
        // The present seat is proposed as the new one, so the user types only where it has to
        // change. A ticket without a seat gets a null, which verificarPoltronasVazias refuses if
        // the row is to be moved.
        r[ColTransf::NovaPoltrona] = p.isNullOrUnassigned() || p.toString().isEmpty() ? Variant::null() : p;
        return &r;
    };
    std::vector<std::vector<Variant>> registros;
    int id = 0;
    // The marked rows straight from the selection list as it holds them, in its order.
    TKyClientDataSet& o = *FPasOrigem;
    // Marks are read from the list as it stands, after posting an edit in course, so the tickets
    // are not queried again.
    if (o.Active()) {
        o.CheckBrowseMode();
        const int colunas = o.FieldCount();
        const Field& marca = o.FieldByName("Marcada");
        const int n = o.RecordCount();
        registros.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const bool marcada = o.ViewValue(i, marca).toBool();
            // Within one departure the unmarked rows are wanted too: they are the other occupants
            // of the same trip. Between different departures an unmarked ticket stays where it is
            // and is left out.
            if (!mesmo && !marcada)
                continue;
            std::vector<Variant> r(ColTransf::Colunas, Variant::null());
            // Positions below 18 are the same in both layouts and the rest move one up, leaving
            // the slot of NovaPoltrona free: source column 17 goes to 17, source column 18 to 19.
            for (int c = 0; c < colunas; ++c)
                r[std::size_t(c) < ColTransf::NovaPoltrona ? std::size_t(c) : std::size_t(c) + 1] =
                    o.ViewValue(i, o.FieldAt(c));
            r[ColTransf::Id] = Variant(++id);
            r[ColTransf::Marca] = Variant(marcada);
            novaPoltrona(r);
            // From here the row describes where the ticket is going. Line, direction and time
            // become the destination's, while Poltrona, Codigo, Modelo, Serie and Bilhete still
            // identify what it was.
            r[ColTransf::LinhaCodigo] = linha;
            r[ColTransf::Sentido] = sentido;
            r[ColTransf::HoraSaida] = Variant(hora);
            if (!data.isNull())
                r[ColTransf::DataSaida] = data;
            registros.push_back(std::move(r));
        }
    }
    // Taken before the destination's own tickets are numbered, because id goes on counting through
    // them for the total.
    const QString transferencias = QString::number(id) + QStringLiteral(" transferência(s)");
    // Tickets without a seat are included on this side, as they too occupy the destination.
    TLista destino = lerPassagens(Destino, false);
    if (destino.Registros.empty()) {
        if (Destino.DataInicial) {
            // With nobody on the destination yet, the capacity comes straight from the map of its
            // first date. Without a map it becomes 0, and then any numbered seat is reported as
            // beyond the capacity.
            const Variant mapa = KyScalar(FModulo.Connection,
                                          QStringLiteral("SELECT MAX(QtdPoltronas) FROM (") + SMapasPartida
                                              + QStringLiteral(") AS Mapa"),
                                          {{"Linha", Destino.Linha_Codigo},
                                           {"SentidoTexto", Destino.Sentido},
                                           {"Hora", hora, ftTime},
                                           {"Inicio", Destino.DataInicial->datePart(), ftDate},
                                           {"Fim", Destino.DataInicial->datePart(), ftDate}});
            iQtdVizoPoltrona_Destino = mapa.isNullOrUnassigned() ? 0 : mapa.toInt();
        }
    } else {
        // When both departures are the same, these tickets are already in the list from the
        // origin; the reading then serves only for the capacity.
        if (!mesmo)
            for (std::vector<Variant>& r : destino.Registros) {
                r[ColTransf::Id] = Variant(++id);
                r[ColTransf::Marca] = Variant(false);
                novaPoltrona(r);
                r[ColTransf::LinhaCodigo] = linha;
                r[ColTransf::Sentido] = sentido;
                registros.push_back(std::move(r));
            }
        if (destino.Capacidade)
            iQtdVizoPoltrona_Destino = *destino.Capacidade;
    }
    Preencher(*FPasDestino, CamposPassagem(true), std::move(registros));
    // One departure: its date is no column of the list.
    if (Opcoes.DataUnica)
        for (const char* c : {"DataSaida", "DataViagem"})
            FPasDestino->FieldByName(c).setVisible(false);
    // Preencher has just made the columns again, so the validation given in the constructor is put
    // back. Without it a typed seat would enter the list unchecked.
    FPasDestino->FieldByName("NovaPoltrona").OnSetText = [](Field& f, const QString& t) {
        f.setValue(NovaPoltrona(t));
    };
    return {QString::number(id) + QStringLiteral(" passagem(s)"), transferencias};
}

QString TTransferenciaViagem::TextoMarcadas(int Qtd)
{
    return Qtd == 0 ? QStringLiteral("Nenhuma passagem marcada") : QString::number(Qtd) + QStringLiteral(" marcada(s)");
}

// Counts by row position without moving the cursor, so the grid does not scroll while the label is
// updated.
int TTransferenciaViagem::QtdMarcadas() const
{
    if (!FPasOrigem->Active())
        return 0;
    const Field& marca = FPasOrigem->FieldByName("Marcada");
    int n = 0;
    for (int i = 0, total = FPasOrigem->RecordCount(); i < total; ++i)
        n += FPasOrigem->ViewValue(i, marca).toBool() ? 1 : 0;
    return n;
}

// Toggles the mark of the current row and returns the new text for the label. An empty or closed
// list changes nothing and still gives a text.
QString TTransferenciaViagem::AlternarMarca()
{
    if (FPasOrigem->Active() && !FPasOrigem->IsEmpty()) {
        FPasOrigem->Edit(); // the edit toggles the mark and posts it
        // AfterEdit normally leaves the row posted; this closes the edit if the dataset is still
        // in it.
        if (FPasOrigem->IsEditing())
            FPasOrigem->Post();
    }
    return TextoMarcadas(QtdMarcadas());
}

QString TTransferenciaViagem::Marcar(bool Marcada)
{
    if (!FPasOrigem->Active())
        return TextoMarcadas(0);
    // In place: the rows keep their order and the grid its row.
    FPasOrigem->SetAllValues(FPasOrigem->FieldByName("Marcada"), Variant(Marcada));
    // After marking, the record count is the number marked, so there is no need to count the rows
    // again.
    return Marcada ? TextoMarcadas(FPasOrigem->RecordCount()) : TextoMarcadas(0);
}

// Turns typed text into the form in which a ticket stores its seat. Blank gives null, "SL" stays
// as it is, and a number from 1 to 99 goes through PoltronaPassagem, which writes it in two
// digits: " 7 " becomes "07". Anything else raises, such as "0", "100", "7A" or a lower-case "sl".
Variant TTransferenciaViagem::NovaPoltrona(const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty())
        return Variant::null();
    if (t == QLatin1String("SL"))
        return Variant(t);
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 1 || n > 99)
        RaiseErrorFmt(SValorInvalido, {QStringLiteral("Nova poltrona")});
    return Variant(PoltronaPassagem(n));
}

// Changes one stop of the current row in the confirmation list. False means that there was no row
// or that the user gave up the choice, and the row is then untouched.
bool TTransferenciaViagem::EscolherSeccionamento(bool Embarque, TTransfViagemDialogos& Dialogos)
{
    if (!FPasDestino->Active() || FPasDestino->IsEmpty())
        return false;
    // The dialog works on this dataset and leaves the cursor on the stop chosen; the code and name
    // are read from that row below.
    FSeccDestino->First();
    if (!Dialogos.EscolherSeccionamento(*FSeccDestino, Embarque
                                                           ? QStringLiteral("Informe o seccionamento de embarque.")
                                                           : QStringLiteral("Informe o seccionamento de desembarque.")))
        return false;
    const QString prefixo = Embarque ? QStringLiteral("Emb") : QStringLiteral("Desemb");
    // Code and name change together in one edit, so that the row does not show one stop and save
    // another. ForceValue is needed because both columns are read-only.
    FPasDestino->Edit();
    FPasDestino->ForceValue(prefixo + QStringLiteral("_Codigo"),
                            Variant(FSeccDestino->FieldByName("Codigo").AsString()));
    FPasDestino->ForceValue(prefixo + QStringLiteral("_Nome"), Variant(FSeccDestino->FieldByName("Nome").AsString()));
    FPasDestino->Post();
    return true;
}

// Runs the three checks in order and stops at the first that fails. False means the user declined
// a dialog; a broken rule raises an exception instead. Confirmando makes seats beyond the capacity
// ask for consent and a password.
bool TTransferenciaViagem::Verificar(bool Confirmando, TTransfViagemDialogos& Dialogos)
{
    FPasDestino->CheckBrowseMode();
    // Stops come first because the other two checks need them to exist on the destination's route.
    // verificarHorarioPassagens returns nothing and reports by exception, so the comma gives the
    // chain a true value once it has passed.
    return verificarSeccionamentos(Dialogos) && (verificarHorarioPassagens(), true)
           && VerificarPoltronas(Confirmando, Dialogos);
}

// Looks at the rows to be moved and asks for a substitute for each stop the destination does not
// serve. Giving up returns false, but substitutions already posted remain, so a second attempt
// does not ask for them again.
bool TTransferenciaViagem::verificarSeccionamentos(TTransfViagemDialogos& Dialogos)
{
    // The loop runs over a copy of the rows, so posting a substitution does not disturb it.
    for (const TLinhaPassagem& l : Linhas(*FPasDestino, true)) {
        if (!l.Transf)
            continue;
        for (const bool embarque : {true, false}) {
            const QString codigo = embarque ? l.Emb_Codigo : l.Desemb_Codigo;
            if (PosicaoSeccionamento(codigo) >= 0)
                continue;
            FSeccDestino->First();
            const QString nome = embarque ? l.Emb_Nome : l.Desemb_Nome;
            if (!Dialogos.EscolherSeccionamento(
                    *FSeccDestino,
                    Format(QStringLiteral("O seccionamento %s não está disponível para o horário e data de saída "
                                          "informados.\r\rEscolha um dos seccionamentos abaixo para substituí-lo."),
                           {nome})))
                return false;
            const QString prefixo = embarque ? QStringLiteral("Emb") : QStringLiteral("Desemb");
            // The row is found again by its Id because the cursor may stand anywhere; the read of
            // the rows does not move it.
            if (!FPasDestino->Locate(QStringLiteral("Id"), Variant(l.Id)))
                continue;
            FPasDestino->Edit();
            FPasDestino->ForceValue(prefixo + QStringLiteral("_Codigo"),
                                    Variant(FSeccDestino->FieldByName("Codigo").AsString()));
            FPasDestino->ForceValue(prefixo + QStringLiteral("_Nome"),
                                    Variant(FSeccDestino->FieldByName("Nome").AsString()));
            FPasDestino->Post();
        }
    }
    return true;
}

// Checks that the destination departure accepts the boarding and alighting stops of each row to be
// moved. It uses a verifier of its own, so the request that ValidarHorarioDestino left in the
// member stays as it was for the commit.
void TTransferenciaViagem::verificarHorarioPassagens()
{
    TVerificaHorario pedido{
        .Connection = &FModulo.Connection,
        .Linha = Destino.Linha_Codigo,
        .Sentido = Destino.Sentido,
        .DataSaida = Destino.DataInicial ? Destino.DataInicial->datePart() : TDateTime(),
        .HoraSaida = Destino.HoraSaida ? Minutos(*Destino.HoraSaida) : TDateTime(),
        .DataRef = FModulo.ZMisc.Date(),
        .Validacao = {hvCancelamento, hvConclusao, hvFrequencia, hvDesativacao},
    };
    TKyHorarioVerifica v;
    for (const TLinhaPassagem& l : Linhas(*FPasDestino, true)) {
        if (!l.Transf)
            continue;
        // Only the stops differ between rows, so one request is reused for them all.
        pedido.Embarque = l.Emb_Codigo;
        pedido.Desembarque = l.Desemb_Codigo;
        if (!v.Executar(pedido)) {
            // The cursor is placed on the row before raising, so the user sees which ticket the
            // message is about.
            FPasDestino->Locate(QStringLiteral("Id"), Variant(l.Id));
            RaiseError(v.MsgErro());
        }
    }
}

// Raises at the first row lacking a new seat. A ticket that is not being moved and had no seat to
// begin with may stay without one; one whose existing seat was wiped may not.
void TTransferenciaViagem::verificarPoltronasVazias()
{
    // A row that is to be written needs a seat to write: one moved, or whose seat was emptied.
    for (const TLinhaPassagem& l : Linhas(*FPasDestino, false))
        if (l.NovaPoltrona.isEmpty() && (l.Transf || !l.Poltrona.isEmpty())) {
            FPasDestino->Locate(QStringLiteral("Id"), Variant(l.Id));
            RaiseErrorFmt(SCampoTransferenciaEmBranco, {QStringLiteral("Nova poltrona")});
        }
}

bool TTransferenciaViagem::VerificarPoltronas(bool Confirmando, TTransfViagemDialogos& Dialogos)
{
    // Goes first because the table below leaves out rows without a numeric seat, so a blank one
    // would pass unnoticed.
    verificarPoltronasVazias();
    // A smaller destination only brings a warning at this point; whether a given seat fits is
    // tested further down.
    if (iQtdVizoPoltrona_Destino < iQtdVizoPoltrona_Origem)
        Dialogos.Aviso(QStringLiteral("Atenção: \r\n\r\nVizo de poltrona origem com ")
                       + QString::number(iQtdVizoPoltrona_Origem) + QStringLiteral(" lugares.") + QStringLiteral("\r\n")
                       + QStringLiteral("Vizo de poltrona destino com ") + QString::number(iQtdVizoPoltrona_Destino)
                       + QStringLiteral(" lugares.") + QStringLiteral("\r\n\r\n")
                       + QStringLiteral("Valide corretamente o número da poltrona e a quantidade disponível."));

    // The seat table: one entry per row whose new seat is a number, in seat order.
    struct TEntrada {
        // Origem and Destino hold the codes of the boarding and alighting stops, not of the
        // ticket's own origin and destination, and a and b are their positions along the route.
        int Id;
        int Poltrona;
        QString Texto, Origem, Destino, TipoBilh;
        int Vinculada;
        double DataViagem;
        int a, b;
    };
    std::vector<TEntrada> tabela;
    for (const TLinhaPassagem& l : Linhas(*FPasDestino, false)) {
        // "SL" does not convert to a number and so drops out: tickets without a seat cannot
        // collide.
        bool ok = false;
        const int n = l.NovaPoltrona.toInt(&ok);
        if (!ok || n <= 0)
            continue;
        // For a single departure the travel date is replaced by 0, so entries of the same seat
        // fall in one group whatever date their tickets carry.
        tabela.push_back({l.Id, n, l.NovaPoltrona, l.Emb_Codigo, l.Desemb_Codigo, l.TipoBilh, l.PassagemVinculada_Id,
                          Opcoes.DataUnica ? 0.0 : l.DataViagem.value(), PosicaoSeccionamento(l.Emb_Codigo),
                          PosicaoSeccionamento(l.Desemb_Codigo)});
    }
    // The order decides which conflict is reported first: the lowest seat, and among equals the
    // row that comes first in the list.
    std::stable_sort(tabela.begin(), tabela.end(),
                     [](const TEntrada& x, const TEntrada& y) { return x.Texto < y.Texto; });

    // The same seat on the same travel date: only those entries are compared with each other. A
    // stretch ends where the next may begin, so stretches meeting end to end do not overlap.
    std::map<std::pair<QString, double>, std::vector<const TEntrada*>> grupos;
    for (const TEntrada& e : tabela)
        grupos[{e.Texto, e.DataViagem}].push_back(&e);
    for (const TEntrada& e : tabela) {
        // A stretch needs both stops known and in travelling order; with a stop at -1 or the ends
        // reversed there is nothing to compare.
        if (!(e.a >= 0 && e.a < e.b))
            continue;
        for (const TEntrada* f : grupos[{e.Texto, e.DataViagem}]) {
            // Skips the entry itself, type "08" and tickets with a linked one. The skip concerns f
            // alone, so a linked ticket can still be reported when its turn comes as e, against an
            // unlinked one.
            if (f->TipoBilh == QLatin1String("08") || f->Id == e.Id || f->Vinculada != 0)
                continue;
            // With positions as ends, stretch 1 to 3 and stretch 3 to 5 pass, since 3 < 3 is
            // false. Stretch 1 to 4 and stretch 3 to 5 collide, since 1 < 5 and 3 < 4, and the
            // seat is refused. The pair must also have the same TipoBilh.
            if (f->TipoBilh == e.TipoBilh && f->a >= 0 && f->a < f->b && f->a < e.b && e.a < f->b) {
                FPasDestino->Locate(QStringLiteral("Id"), Variant(e.Id));
                const auto nome = [this](const QString& codigo) {
                    const Variant n =
                        FSeccDestino->Lookup(QStringLiteral("Codigo"), {Variant(codigo)}, QStringLiteral("Nome"));
                    return n.toString();
                };
                RaiseErrorFmt(SMarcacaoDuplicada, {e.Texto, nome(e.Origem), nome(e.Destino)});
            }
        }
    }

    // Reports every seat above the highest number of the destination's map before asking anything:
    // with 42 seats, a new seat 45 is announced and 42 is not.
    bool alem = false;
    for (const TEntrada& e : tabela)
        if (e.Poltrona > iQtdVizoPoltrona_Destino) {
            alem = true;
            Dialogos.Informacao(QStringLiteral("Nova poltrona selecionada \"") + QString::number(e.Poltrona)
                                + QStringLiteral("\" é maior que a quantidade de poltronas disponíveis \"")
                                + QString::number(iQtdVizoPoltrona_Destino) + QStringLiteral("\" lugares."));
        }
    // The password is requested only after the user accepts the divergence. During a plain
    // verification the notices are enough and the result is still true.
    if (Confirmando && alem)
        return Dialogos.ConfirmarDivergencia(
                   QStringLiteral("Existe divergência de poltrona, deseja mesmo assim continuar a transferência?"))
               && Dialogos.ConferirSenha();
    return true;
}

// The last gate before writing: blocking of both departures, the full verification, then the
// user's answer. It writes no ticket, so the caller goes on to GravarTransferencia only when it
// returns true.
bool TTransferenciaViagem::PrepararTransferencia(TTransfViagemDialogos& Dialogos)
{
    VerificarBloqueioOrigem();
    VerificarBloqueioDestino();
    if (!Verificar(true, Dialogos))
        return false;
    return Dialogos.ConfirmarTransferencia(QStringLiteral("Confirma a transferência das passagens?"));
}

// Keeps descriptions already looked up, as many tickets share a line. GravarTransferencia empties
// the cache when it starts, so names changed since the last transfer are read again.
QString TTransferenciaViagem::linhaDescricao(const QString& Codigo)
{
    auto it = FLinhas.find(Codigo);
    if (it == FLinhas.end())
        it = FLinhas.insert(Codigo, FModulo.Linha_Descricao(Codigo));
    return *it;
}

// The same kind of cache for the names of stops, emptied at the same moment.
QString TTransferenciaViagem::seccionamentoNome(const QString& Codigo)
{
    auto it = FSeccionamentos.find(Codigo);
    if (it == FSeccionamentos.end())
        it = FSeccionamentos.insert(Codigo, FModulo.Seccionamento_Nome(Codigo, false));
    return *it;
}

// Gives the local date and time at which the destination trip leaves the boarding stop, and the
// category of its vehicle type. With the reference stop at 60 + 5 minutes and the boarding stop at
// 150 + 10, the boarding is 160 - 65 = 95 minutes later: a trip leaving the reference stop at
// 08:00 standard time leaves it at 09:35, before the change to the local clock. Sentido comes as
// the code and is turned into the word that the schedule holds.
TSaidaEmbarque TTransferenciaViagem::ConsultarSaidaEmbarque(const QString& Linha, const QString& Sentido,
                                                            const QString& Embarque, TDateTime DataSaida,
                                                            TDateTime HoraSaida)
{
    // The trip's departure is local time at the schedule's reference stop: to the standard clock,
    // back to the trip's start, on to the boarding stop and its stop time, then to the local clock
    // there. A boarding stop whose locality is missing gives no row.
    auto q = KyOpenQuery(FModulo.Connection, QStringLiteral(R"(
        SELECT TIMESTAMPADD(MINUTE, Func_FusoSeccPadrao(Calculo.Embarque_Id, Calculo.SaidaPadrao), Calculo.SaidaPadrao)
                   AS SaidaLocal,
               Calculo.CategoriaZVD
          FROM (SELECT Seccionamento.Id AS Embarque_Id, TipoVeiculo.CategoriaZVD,
                       TIMESTAMPADD(MINUTE,
                           IFNULL(ViagemItem.TempoTotal, 0) + IFNULL(ViagemItem.TempoParada, 0)
                           - IFNULL((SELECT Ref.TempoTotal FROM ViagemItem AS Ref
                                       JOIN ComplementoRota AS RefRota ON RefRota.Id = Ref.ComplementoRota_Id
                                      WHERE Ref.Viagem_Id = Viagem.Id AND Ref.Ativa = 1
                                        AND RefRota.Seccionamento_Id = Horario.Seccionamento_Id_Referencia
                                      ORDER BY Ref.Id LIMIT 1), 0)
                           - IFNULL((SELECT Ref.TempoParada FROM ViagemItem AS Ref
                                       JOIN ComplementoRota AS RefRota ON RefRota.Id = Ref.ComplementoRota_Id
                                      WHERE Ref.Viagem_Id = Viagem.Id AND Ref.Ativa = 1
                                        AND RefRota.Seccionamento_Id = Horario.Seccionamento_Id_Referencia
                                      ORDER BY Ref.Id LIMIT 1), 0),
                           Func_HoraPadraoSecc(Horario.Seccionamento_Id_Referencia,
                                               TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida))) AS SaidaPadrao
                  FROM Linha
                  JOIN Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = :Sentido
                  JOIN Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.Confirmado = 1
                       AND Viagem.DataSaida = :DataSaida AND Viagem.HoraSaida = :HoraSaida
                  JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id
                  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                       AND Seccionamento.Codigo = :Embarque
                  JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
                  JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
                  JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                       AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
                       AND LinhaKmTempo.Sentido = Horario.Sentido
                  LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id
                 WHERE Linha.Codigo = :Linha
                 ORDER BY LinhaKmTempo.KmPercurso, Viagem.Id
                 LIMIT 1) AS Calculo)"),
                         {{"Linha", Linha},
                          {"Sentido", SentidoTexto(Sentido)},
                          {"Embarque", Embarque},
                          {"DataSaida", DataSaida.datePart(), ftDate},
                          {"HoraSaida", HoraSaida.timePart(), ftTime}});
    // No row means no confirmed trip serving that stop. The zero time in the empty result is what
    // GravarTransferencia tests for.
    if (q->IsEmpty())
        return {};
    return {q->FieldByName("SaidaLocal").AsDateTime(), q->FieldByName("CategoriaZVD").AsString()};
}

// Composes the history entry kept with a ticket: who moved it, where and when, then the data
// before and after in the same seven lines, so that the two blocks can be compared by eye.
QString TTransferenciaViagem::TextoHistorico(const QString& Seccionamento, const QString& Usuario,
                                             TDateTime DataHoraServidor, const TDadosHistorico& Antigos,
                                             const TDadosHistorico& Novos)
{
    const auto linha = [](const char* rotulo, const QString& valor) {
        // Labels are filled with dots up to 13 characters, the length of "Seccionamento", so the
        // colons line up: "Linha" gets eight dots and "Desembarque" two.
        return PadRight(QString::fromUtf8(rotulo), 13, QLatin1Char('.')) + QStringLiteral(": ") + valor;
    };
    const auto dados = [&linha](const TDadosHistorico& d) {
        return QStringList{linha("Linha", d.Linha),
                           linha("Sentido", d.Sentido),
                           linha("Data saída", d.DataSaida),
                           linha("Hora saída", d.HoraSaida),
                           linha("Poltrona", d.Poltrona),
                           linha("Embarque", d.Embarque),
                           linha("Desembarque", d.Desembarque)};
    };
    QStringList t = {linha("Operação", QStringLiteral("Transferência (Tramela ZoriDiruvi)")),
                     linha("Seccionamento", Seccionamento),
                     linha("Usuário", Usuario),
                     linha("Data e hora", DateTimeToStr(DataHoraServidor) + QStringLiteral(" (Servidor)")),
                     QString(),
                     QStringLiteral("DADOS ANTERIORES"),
                     QString()};
    t << dados(Antigos) << QString() << QStringLiteral("NOVOS DADOS") << QString() << dados(Novos);
    return t.join(QStringLiteral("\r\n"));
}

namespace {

// The sale's own seat check of a moved ticket's new seat on its destination departure, under the
// departure's lock (held to the end of the transfer's transaction): as a sale of the ticket's own
// agency (whose quota it may keep) by the logged employee.
void VerificarPoltronaDestino(SqlConnection& Conexao, TKyClientDataSet& Lista, const QString& Sentido,
                              const TLinhaPassagem& Linha, int Passagem_Id, const QString& Agencia)
{
    // "SL" (no seat) and an empty seat take no seat of the departure.
    bool numero = false;
    // The seat is stored as text; "07" converts to 7, the form the sale's check takes.
    const int poltrona = Linha.NovaPoltrona.toInt(&numero);
    if (!numero || poltrona <= 0)
        return;
    const TKySession& s = GetSession();
    TKyVerificaPoltrona v;
    v.Connection = &Conexao;
    v.Agencia = Agencia;
    v.Agente = s.GetAsString("Funcionario_CodigoZVD");
    v.Linha = Linha.Linha_Codigo;
    v.DataSaida = Linha.DataSaida.datePart();
    v.HoraSaida = Linha.HoraSaida.timePart();
    v.Sentido = Sentido;
    v.Embarque = Linha.Emb_Codigo;
    v.Desembarque = Linha.Desemb_Codigo;
    v.Poltrona = poltrona;
    // The ticket's own Id goes along with the request, which identifies the passenger the seat is
    // meant for.
    v.Passagem_Id = Passagem_Id;
    try {
        v.Verificar();
    } catch (const ESqlError&) {
        throw;
    } catch (const Exception& e) {
        // Sold, reserved or held on an overlapping stretch since the lists were read: the seat
        // conflict of the verification. Any other refusal of the check speaks for itself.
        static const QRegularExpression ocupada(
            QStringLiteral("^Poltrona \\d+ (já vendida|reservada|em uso por outra venda) neste trecho\\.$"));
        // The refusal is recognised by its wording. A change in the verifier's messages must be
        // repeated in this pattern, or the user gets the original text instead of the one for a
        // duplicated seat.
        if (!ocupada.match(e.message()).hasMatch())
            throw;
        // Takes the user to the row in conflict, as the check within the list does.
        Lista.Locate(QStringLiteral("Id"), Variant(Linha.Id));
        RaiseErrorFmt(SMarcacaoDuplicada, {Linha.NovaPoltrona, Linha.Emb_Nome, Linha.Desemb_Nome});
    }
}

} // namespace

// Writes the transfer and returns one message per listed ticket that could not be found; an empty
// list means that none was missing. The order inside matters: lock the departures, read and lock
// the tickets, free their seats, check the new ones, then update. It uses the request left by
// ValidarHorarioDestino.
QStringList TTransferenciaViagem::GravarTransferencia()
{
    SqlConnection& c = FModulo.Connection;
    const TVerificaHorario& destino = FHorarioVerificaDestino.Pedido();
    const QString empresa = FModulo.Linha_Empresa(destino.Linha);
    const QString sentido = SentidoCodigo(destino.Sentido);
    const TKySession& s = GetSession();
    const QString seccionamento =
        s.GetAsString("Seccionamento_Codigo") + QStringLiteral(" - ") + s.GetAsString("Seccionamento_Nome");
    const QString usuario = s.GetAsString("Usuario_Login") + QStringLiteral(" - ") + s.GetAsString("Usuario_Nome");
    FLinhas.clear();
    FSeccionamentos.clear();
    QStringList avisos;
    // Repeated here because the list can still be edited between the verification and the commit.
    verificarPoltronasVazias();
    // Read once, outside the retried block, so each attempt works on the same rows. The maps and
    // structures below hold pointers into this vector, which must not change while they live.
    const std::vector<TLinhaPassagem> linhas = Linhas(*FPasDestino, true);

    // A deadlock with a sale of a destination departure starts the whole transfer over.
    KyRetryOnDeadlock(c, [&] {
        // Everything an attempt accumulates starts empty, since an earlier one may have stopped
        // halfway; otherwise its warnings would appear twice.
        avisos.clear();
        QHash<QString, TSaidaEmbarque> saidas;
        const TDateTime agora = FModulo.ZMisc.DateTime();

        // The destination departures, each date once and in date order, locked as a sale locks them
        // and before any ticket is read: a sale of one of them now waits for the transfer, and the
        // transfer for a sale already under way.
        std::map<double, const TLinhaPassagem*> partidas;
        // emplace keeps the first row of each date, and the map sorts by date. Taking the locks in
        // one fixed order keeps two transfers from each waiting for a date the other holds.
        for (const TLinhaPassagem& l : linhas)
            partidas.emplace(l.DataSaida.datePart().value(), &l);
        for (const auto& [dia, l] : partidas)
            KyExecSQL(c,
                      QStringLiteral("CALL Proc_TravarPartidaPoltrona(:Empresa, :Linha, :Saida, :HorInic, :Sentido)"),
                      {{"Empresa", empresa},
                       {"Linha", l->Linha_Codigo},
                       {"Saida", l->DataSaida.datePart(), ftDate},
                       {"HorInic", l->HoraSaida.timePart(), ftTime},
                       {"Sentido", sentido}});

        auto leitura = KyReadQuery(c, QStringLiteral(R"(
            SELECT Id, Empresa, Linha, CodLin, Sentido, Saida, HorInic, Poltrona, CodEmb, Desemb, Viagem, HorPart, Categ,
                   CodAgExt
              FROM RoDaz.MVDQA50
             WHERE Codigo = :Codigo AND Modelo = :Modelo AND Serie = :Serie AND Bilhete = :Bilhete
               FOR UPDATE)"));
        // The tickets that change, read under their locks, with what their history tells of them.
        struct TMovida {
            const TLinhaPassagem* Linha;
            int Id;
            TDadosHistorico Antigos;
            TSaidaEmbarque Saida;
            QString Agencia;
        };
        std::vector<TMovida> movidas;
        // The linked tickets an earlier row moves with its principal.
        QHash<int, const TLinhaPassagem*> acompanhantes;
        for (const TLinhaPassagem& l : linhas) {
            const TChavePassagem chave = TChavePassagem::De(l.Codigo, l.Modelo, l.Serie, l.Bilhete);
            // One prepared reading serves all the rows: it is closed, bound to the next key and
            // opened again. FOR UPDATE keeps the ticket from changing until the transaction ends.
            leitura->Close();
            leitura->bind(chave.Binds());
            leitura->Open();
            if (leitura->IsEmpty()) {
                // A missing ticket is noted and passed over; the others are still transferred.
                avisos << Format(SPassagemNaoEncontrada, {chave.Codigo, chave.Modelo, chave.Serie, chave.Bilhete});
                continue;
            }
            // A linked ticket listed on its own row, and already taken along to the same seat and
            // stops by its principal, is written once.
            if (const TLinhaPassagem* p = acompanhantes.value(leitura->FieldByName("Id").AsInteger())) {
                if (p->NovaPoltrona == l.NovaPoltrona && p->Emb_Codigo == l.Emb_Codigo
                    && p->Desemb_Codigo == l.Desemb_Codigo && p->DataSaida.datePart() == l.DataSaida.datePart())
                    continue;
            }
            const auto campo = [&leitura](const char* n) { return leitura->FieldByName(n).AsString(); };
            const TDateTime saida = leitura->FieldByName("Saida").AsDateTime().datePart();
            const TDateTime horInic = leitura->FieldByName("HorInic").AsDateTime().timePart();
            // A ticket already standing as its row says is left alone, with no update and no
            // history. The mark is not consulted: an occupant of the destination whose seat was
            // changed in the list is written too, and one left as it was ends here.
            if (campo("CodLin") == l.Linha_Codigo && campo("Sentido") == sentido && campo("Empresa") == empresa
                && HoraTexto(horInic) == HoraTexto(l.HoraSaida) && campo("Poltrona") == l.NovaPoltrona
                && saida == l.DataSaida.datePart() && campo("CodEmb") == l.Emb_Codigo
                && campo("Desemb") == l.Desemb_Codigo)
                continue;

            // The departure time depends on the boarding stop as well as on the trip, so both are
            // in the key. Forty tickets boarding at the same stop on the same day cost one query.
            const QString chaveSaida = l.Linha_Codigo + u'|' + l.Emb_Codigo + u'|'
                                       + QString::number(l.DataSaida.datePart().value()) + u'|'
                                       + HoraTexto(l.HoraSaida);
            auto it = saidas.find(chaveSaida);
            if (it == saidas.end())
                it = saidas.insert(chaveSaida, ConsultarSaidaEmbarque(l.Linha_Codigo, sentido, l.Emb_Codigo,
                                                                      l.DataSaida, l.HoraSaida));
            // No confirmed destination trip on the ticket's date: nothing of the transfer is written.
            if (it->SaidaLocal.isZero())
                RaiseErrorFmt(
                    SViagemDestinoNaoEncontrada,
                    {chave.Codigo, chave.Modelo.trimmed(), chave.Serie.trimmed(), chave.Bilhete,
                     FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"),
                                    TDateTime(l.DataSaida.datePart().value() + l.HoraSaida.timePart().value()))});
            // Recorded once the principal is known to change, so that a later row for the linked
            // ticket can recognise it. Rows come in order of the old seat.
            if (l.PassagemVinculada_Id > 0)
                acompanhantes.insert(l.PassagemVinculada_Id, &l);
            // The old data is copied now, because the seat is cleared below and leitura moves on
            // to the next ticket; the history must tell what the ticket was before.
            movidas.push_back({&l,
                               leitura->FieldByName("Id").AsInteger(),
                               {campo("CodLin") + QStringLiteral(" - ") + linhaDescricao(campo("CodLin")),
                                SentidoTexto(campo("Sentido")), FormatDateTime(QStringLiteral("dd/mm/yyyy"), saida),
                                HoraTexto(horInic), campo("Poltrona"),
                                campo("CodEmb") + QStringLiteral(" - ") + seccionamentoNome(campo("CodEmb")),
                                campo("Desemb") + QStringLiteral(" - ") + seccionamentoNome(campo("Desemb"))},
                               *it,
                               campo("CodAgExt").trimmed()});
        }

        // The moved tickets, and those travelling with them, leave their seats before any new seat is
        // checked: the sale's check then meets only what else sits on the destination (the
        // verification already compared the rows of the list with each other), and two tickets that
        // swap seats do not refuse each other.
        QList<Variant> ids;
        for (const TMovida& m : movidas) {
            // The linked ticket goes into the same list, so its seat is freed as well and its
            // pending emission removed at the end.
            ids << Variant(m.Id);
            if (m.Linha->PassagemVinculada_Id > 0)
                ids << Variant(m.Linha->PassagemVinculada_Id);
        }
        if (!ids.isEmpty() && Opcoes.VerificarPoltronaVenda) {
            SqlBinds b;
            // KyBindList writes the placeholders for the Ids and puts their values in b; the two
            // must be used together.
            const QString lista = KyBindList("Id", ids, b);
            KyExecSQL(c, QStringLiteral("UPDATE RoDaz.MVDQA50 SET Poltrona = NULL WHERE Id IN (") + lista + u')', b);
        }
        // The checks run over all the moved tickets before the first is rewritten. Take seats 05
        // and 06 being exchanged: both are empty by now, so each finds its new seat free. Without
        // the option, only the comparison within the list guards the seats.
        if (Opcoes.VerificarPoltronaVenda)
            for (const TMovida& m : movidas)
                VerificarPoltronaDestino(c, *FPasDestino, destino.Sentido, *m.Linha, m.Id, m.Agencia);

        // Linha follows CodLin, as the record keeps them; the category sold stays unless asked.
        const QString atualizacao = QStringLiteral(R"(
            UPDATE RoDaz.MVDQA50
               SET CodLin = :Linha, Linha = :Linha, Sentido = :Sentido, Empresa = :Empresa, HorInic = :HorInic,
                   Poltrona = :Poltrona, Saida = :Saida, Viagem = :Viagem, HorPart = :HorPart,)")
                                    + (Opcoes.GravarCategoria ? QStringLiteral(" Categ = :Categ,") : QString())
                                    + QStringLiteral(R"(
                   CodEmb = :CodEmb, Desemb = :Desemb
             WHERE Id = :Id)");
        for (const TMovida& m : movidas) {
            const TLinhaPassagem& l = *m.Linha;
            // Line, direction and time come from the validated destination, whereas date, seat and
            // stops belong to the row and may differ from ticket to ticket.
            const TDadosHistorico novos{destino.Linha + QStringLiteral(" - ") + linhaDescricao(destino.Linha),
                                        destino.Sentido,
                                        FormatDateTime(QStringLiteral("dd/mm/yyyy"), l.DataSaida),
                                        HoraTexto(destino.HoraSaida),
                                        l.NovaPoltrona,
                                        l.Emb_Codigo + QStringLiteral(" - ") + l.Emb_Nome,
                                        l.Desemb_Codigo + QStringLiteral(" - ") + l.Desemb_Nome};
            const QString texto = TextoHistorico(seccionamento, usuario, agora, m.Antigos, novos);
            // Saida and HorInic tell when the trip starts, Viagem and HorPart when the passenger
            // boards. On a trip leaving at 23:00 with boarding at 01:30, Viagem is the day after
            // Saida.
            SqlBinds valores = {
                {"Linha", l.Linha_Codigo},
                {"Sentido", sentido},
                {"Empresa", empresa},
                {"HorInic", l.HoraSaida.timePart(), ftTime},
                {"Poltrona", l.NovaPoltrona.isEmpty() ? Variant::null() : Variant(l.NovaPoltrona), ftString},
                {"Saida", l.DataSaida.datePart(), ftDate},
                {"Viagem", m.Saida.SaidaLocal.datePart(), ftDate},
                {"HorPart", m.Saida.SaidaLocal.timePart(), ftTime},
                {"CodEmb", l.Emb_Codigo},
                {"Desemb", l.Desemb_Codigo}};
            if (Opcoes.GravarCategoria)
                valores.push_back({"Categ", m.Saida.CategoriaZVD});
            // The shared values are copied for each ticket and completed with its Id, so the
            // second call does not inherit the Id of the first.
            const auto atualizar = [&](int Passagem_Id) {
                SqlBinds b = valores;
                b.push_back({"Id", Passagem_Id});
                KyExecSQL(c, atualizacao, b);
            };
            FModulo.GravarHistoricoPassagem(m.Id, texto);
            atualizar(m.Id);
            // The linked ticket (a child travelling with this one) follows with the principal's texts.
            if (l.PassagemVinculada_Id > 0) {
                FModulo.GravarHistoricoPassagem(l.PassagemVinculada_Id, texto);
                // Confirms that the linked ticket exists and locks it, as it was not read with the
                // listed ones. Unlike a listed ticket that is missing, which only gives a warning,
                // its absence raises and interrupts the whole transfer, so a principal is not
                // moved without its companion.
                if (KyScalar(c, QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Id = :Id FOR UPDATE"),
                             {{"Id", l.PassagemVinculada_Id}})
                        .isNullOrUnassigned())
                    RaiseError(SPassagemCriancaNaoEncontrada);
                atualizar(l.PassagemVinculada_Id);
            }
        }
        // The pending BP-e emissions of every rewritten ticket, in one statement.
        if (!ids.isEmpty() && Opcoes.ExcluirEmissaoPendente) {
            SqlBinds b;
            const QString lista = KyBindList("Id", ids, b);
            KyExecSQL(c, QStringLiteral("DELETE FROM qbx.bpeagenteemissaovoucher WHERE MVDQA50_Id IN (") + lista + u')',
                      b);
        }
    });
    // Holds the warnings of the attempt that succeeded, since each new attempt clears them at its
    // start.
    return avisos;
}
