// The save of a seat reservation.

#include "GravacaoReserva.h"

#include "ChavePassagem.h"
#include "DataModule.h"
#include "DataSet.h"
#include "DescontosPassagem.h"
#include "Exception.h"
#include "Formats.h"
#include "HistoricoPassagem.h"
#include "KyDescontoTS.h"
#include "KyFusoHorarioTS.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "PassagemLegado.h"
#include "VerificacaoVenda.h"

#include <QAction>

#include <algorithm>

// Named, not anonymous: the library is compiled in batches of files.
namespace gravacao_reserva {

const QString SSistema = QStringLiteral("QBX");
const QString SConfirmacaoReserva = QStringLiteral("Confirmação de reserva");
const QString SOperacaoLog = QStringLiteral("Confirmação de reserva (Tramela ZoriDiruvi)");
// The bare word goes to the numbering routine, the discount rows and the returned key, while the
// INSERT stores it left-padded to ten characters, three spaces and then the word.
const QString SModelo = QStringLiteral("RESERVA");
const QString STelevenda = QStringLiteral("Televenda");
// A writer that took no lock may hold the number the routine gave; it is asked again this often.
constexpr int TentativasSerie = 5;

// The values the rows share, taken once per save.
struct TContexto {
    // Both pointers are borrowed: the state belongs to the caller of Gravar and the connection to
    // DM, and both must outlive the context.
    const TEstadoReserva* e = nullptr;
    SqlConnection* c = nullptr;
    TDateTime DataHoraVenda;    // local at the dialog's agency
    TDateTime DataHoraServidor; // for the history and log texts and the sale checks
    TDateTime Expiracao;        // the expiry asked (not for a voucher line of a connection)
    QString Secao_Codigo;
    QString Funcionario_CodigoZVD;
    // A connection of a voucher line: the leg that issues the connection discount (0: none), and
    // whether the whole journey has an effective discount.
    int PernaDesconto = 0;
    // Set together with PernaDesconto by descontoConexao, inside the retried block; for other
    // saves the defaults stay and precificar yields no discount leg.
    bool DescontoConexao = false;
    QHash<QString, QString> DescricoesLinha;

    // Asks DM once per line code and save, since the legs of a connection and the seats of a
    // departure repeat their codes.
    QString descricaoLinha(const QString& linha)
    {
        auto it = DescricoesLinha.find(linha);
        if (it == DescricoesLinha.end())
            it = DescricoesLinha.insert(linha, DM->Linha_Descricao(linha));
        return *it;
    }
    THistoricoPassagem historico(const QString& operacao) const
    {
        return THistoricoPassagem::DaSessao(operacao, DataHoraServidor);
    }
};

// The discount leg of the connection and the effective discount of its whole journey.
void descontoConexao(TContexto& x, const TReservaLinha& primeira)
{
    const TEstadoReserva& e = *x.e;
    // Several legs may be flagged; the one with the lowest Id wins, and without a flagged leg the
    // result is 0, which precificar reads as no discount leg.
    x.PernaDesconto = KyScalar(*x.c, QStringLiteral(R"(
        SELECT Viagem_Id
          FROM HorarioConexaoTrecho
         WHERE HorarioConexao_Id = :HorarioConexao_Id
           AND EmitirDescto
         ORDER BY Id
         LIMIT 1)"),
                               {{"HorarioConexao_Id", e.Conexao_Id}})
                          .toInt();
    TKyDescontoBusca b;
    b.Connection = x.c;
    b.Tipos = TKyDescontoTipos{dtEfetivo};
    if (!e.DataViagem.isZero())
        b.DataViagem = e.DataViagem.datePart();
    // The date that selects the discount's validity is the journey date when DM says sales of that
    // date go by it, otherwise the boarding date of the first line.
    b.DataVenda = !e.DataViagem.isZero() && DM->VendaPorDataViagemVigencia(e.DataViagem)
                      ? e.DataViagem.datePart()
                      : primeira.DataHoraViagem.datePart();
    b.Linha_Codigo = primeira.Linha_Codigo;
    b.DataSaida = primeira.DataHoraSaida.datePart();
    b.HoraSaida = primeira.DataHoraSaida.timePart();
    b.Horario_Sentido = primeira.Sentido;
    // A zero fare is enough here, because the search is read back for its percentage and not for
    // an amount.
    b.Tarifa = Currency();
    b.TarifaParcial = false;
    b.Poltrona = primeira.Poltrona;
    b.TipoVeiculo_Id = DM->TipoVeiculo_Id(primeira.Categoria_Codigo);
    b.ExclusivoConexao = true;
    // The stretch is that of the whole journey, taken from the state's itinerary; the first line
    // would give the ends of its own leg.
    b.Origem_Codigo = e.Itinerario.Origem_Codigo;
    b.Destino_Codigo = e.Itinerario.Destino_Codigo;
    b.Embarque_Codigo = e.Itinerario.Embarque_Codigo;
    b.Desembarque_Codigo = e.Itinerario.Desembarque_Codigo;
    b.Buscar();
    x.DescontoConexao = b.Efetivo().Percentagem > Currency();
}

// Saves one line of the reservation. It is built anew for each line and each attempt, so series,
// number and id never carry over from a rolled-back attempt; the line itself is held by reference,
// and the prices written into it outlive the object.
class TGravacaoLinha {
public:
    TGravacaoLinha(TContexto& x, TReservaLinha& l)
        : x(x), e(*x.e), c(*x.c), l(l), sentido(passagemLegado::SentidoCodigo(l.Sentido)),
          poltrona(PoltronaPassagem(l.Poltrona))
    {
    }

    TReservaGravada Gravar(TVerificacaoVenda& Verificacao, const TReservaGravarLinha& OnGravar);

private:
    void precificar();
    void inserir();
    void substituirReservas();
    void registrarLog();
    void gravarDescontos();
    void gravarPassageiroTelevenda();

    // The declaration order matters: e and c are initialised from x, and sentido and poltrona from
    // l, so the references must stay above the values made from them.
    TContexto& x;
    const TEstadoReserva& e;
    SqlConnection& c;
    TReservaLinha& l;
    const QString sentido;
    const QString poltrona;
    // Stays 0 unless precificar finds that this line is the connection's discount leg; it is
    // handed on to OnGravar.
    int conexaoViagem = 0;
    // The moment the reservation lapses, chosen in Gravar before inserir and registrarLog use it.
    TDateTime expiracao;
    // Kept exactly as the routine returned it, because the row is inserted with that text; the
    // texts and the discount rows trim it themselves.
    QString serie;
    QString bilhete;
    int id = 0;
};

// Looks up the tele-sale's prices and stores them in the line, replacing those read from the
// window. It must run before inserir, which writes them to the row, and escreverPrecos later
// copies the same values back to the dataset.
void TGravacaoLinha::precificar()
{
    const TItinerarioTarifaDesconto trecho{l.Origem_Codigo, l.Destino_Codigo, l.Origem_Codigo, l.Destino_Codigo};
    // An empty itinerary tells the fare search that there is no connection; otherwise the ends of
    // the whole journey go along with those of the leg.
    const TItinerarioTarifaDesconto conexao = e.EhConexao() ? e.Itinerario : TItinerarioTarifaDesconto{};
    const TTarifaDesconto t = DM->BuscarTarifaDesconto(
        trecho, conexao, l.Linha_Codigo, l.Categoria_Codigo, l.Sentido, QString(), l.Poltrona, TDateTime::today(),
        l.DataHoraViagem.datePart(), l.DataHoraSaida, false, false, x.PernaDesconto);
    // The leg is named only if it is this line's trip and the journey has an effective discount.
    // With leg 40 and a discount, the line of trip 40 gets 40 and the line of trip 41 gets 0;
    // without a discount both get 0.
    conexaoViagem = x.PernaDesconto != 0 && l.Viagem_Id == x.PernaDesconto && x.DescontoConexao ? x.PernaDesconto : 0;
    // The half fare takes the place of the effective discount, so the two are not combined: a fare
    // of 50.25 is stored as 25.13 with an effective discount of zero.
    if (e.MarcacaoIdosoParcial) {
        l.Tarifa = TarifaIdosoParcial(t.Tarifa);
        l.DescontoEfetivo = Currency();
    } else {
        l.Tarifa = t.Tarifa;
        l.DescontoEfetivo = t.DescontoEfetivo;
    }
    l.Seguro = t.Seguro;
    l.TaxaEmbarque = t.TaxaEmbarque;
    l.Adicional = t.Adicional;
    l.DescontoRecurso = t.DescontoRecurso;
    // LerReservas filled these two from the window; they are cleared so that amounts from there do
    // not reach the discount rows of the new reservation.
    l.DescontoAutorizado = Currency();
    l.DescontoLimite = Currency();
}

// The reservation row under the agency's next series and number; a number that a writer without
// the series' lock took meanwhile is passed over.
void TGravacaoLinha::inserir()
{
    // Outside a tele-sale the row carries zero amounts, even when the line read from the window
    // has prices.
    const bool alp = e.AlpTelevenda;
    // Everything that stays the same between attempts; series and number are bound later. The
    // columns Viagem and HorPart receive the date and time of expiry, not of boarding, and Tipo is
    // "9" for a connection and null otherwise.
    const SqlBinds valores = {
        {"Empresa", l.Empresa_Codigo},
        {"CodLin", l.Linha_Codigo},
        {"Saida", l.DataHoraSaida.datePart(), ftDate},
        {"HorInic", l.DataHoraSaida.timePart(), ftTime},
        {"Viagem", expiracao.datePart(), ftDate},
        {"HorPart", expiracao.timePart(), ftTime},
        {"Sentido", sentido},
        {"Categ", l.Categoria_Codigo},
        {"Poltrona", poltrona},
        {"CodOrig", l.Origem_Codigo},
        {"CodDes", l.Destino_Codigo},
        {"CodEmb", l.Embarque_Codigo},
        {"Desemb", l.Desembarque_Codigo},
        {"Tarifa", alp ? l.Tarifa.rounded(2) : Currency()},
        {"Seguro", alp ? l.Seguro.rounded(2) : Currency()},
        {"TaxaEmb", alp ? l.TaxaEmbarque.rounded(2) : Currency()},
        {"Pedagio", alp ? l.Adicional.rounded(2) : Currency()},
        {"CodAgExt", e.Agencia},
        {"Operador", x.Funcionario_CodigoZVD},
        {"NomePass", l.Passageiro_Nome},
        {"NumDoc", l.Passageiro_Identidade},
        {"OrgExp", l.Passageiro_OrgaoExpedidor},
        {"Fone", l.Passageiro_Telefone},
        {"Venda", x.DataHoraVenda.datePart(), ftDate},
        {"Hora", x.DataHoraVenda.timePart(), ftTime},
        {"NumAlp", alp ? Variant(e.NumAlpTelevenda) : Variant::null(), ftInteger},
        {"Tipo", e.EhConexao() ? Variant(QStringLiteral("9")) : Variant::null(), ftString},
    };
    // Prepared once and executed again for each number tried. The company also fills Codigo and
    // the line code also fills Linha, so those binds appear twice in the values.
    const auto insercao = KyReadQuery(c, QStringLiteral(R"(
        INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodLin, Linha, Saida, HorInic, Viagem,
                                   HorPart, Sentido, Categ, Poltrona, CodOrig, CodDes, CodEmb, Desemb, Tarifa, Seguro,
                                   TaxaEmb, Pedagio, Balsa, ExcBag, Desconto, CodAgExt, Operador, TipoBilh, SitBilh,
                                   NomePass, NumDoc, OrgExp, Fone, Venda, Hora, NumAlp, Tipo)
        VALUES (:Empresa, :Empresa, LPAD("RESERVA", 10, " "), :Serie, :Bilhete, :CodLin, :CodLin, :Saida, :HorInic,
                :Viagem, :HorPart, :Sentido, :Categ, :Poltrona, :CodOrig, :CodDes, :CodEmb, :Desemb, :Tarifa, :Seguro,
                :TaxaEmb, :Pedagio, 0, 0, 0, :CodAgExt, :Operador, "04", "N", :NomePass, :NumDoc, :OrgExp, :Fone,
                :Venda, :Hora, :NumAlp, :Tipo))"),
                                      valores);
    // Counts from 1, so with a limit of 5 the first four duplicates ask for another number and the
    // fifth is raised to the caller.
    for (int tentativa = 1;; ++tentativa) {
        try {
            KyExecSQL(c, QStringLiteral("CALL Proc_CalcularSerieBilhete(:Agencia, :Empresa, :Modelo)"),
                      {{"Agencia", e.Agencia}, {"Empresa", l.Empresa_Codigo}, {"Modelo", SModelo}});
        } catch (const ESqlError& erro) {
            // The routine's own refusals are told as they are.
            if (erro.SQLState() == QLatin1String("45000"))
                RaiseError(erro.ServerMessage());
            // Rethrown unchanged, so that a deadlock met inside the routine is still recognised by
            // KyRetryOnDeadlock and starts the save over.
            throw;
        }
        // The CALL returns nothing itself; its answer is read from the table that bears the
        // routine's name, on the same connection.
        const auto q = KyOpenQuery(c, QStringLiteral("SELECT Serie, Bilhete FROM Proc_CalcularSerieBilhete"));
        serie = q->FieldByName("Serie").AsString();
        bilhete = q->FieldByName("Bilhete").AsString();
        insercao->bind({{"Serie", serie}, {"Bilhete", bilhete}});
        try {
            insercao->ExecSQL();
        } catch (const ESqlError& erro) {
            // A duplicate key only rolls the refused statement back; the transaction goes on.
            if (erro.ErrorCode() != ErrorDuplicateKey || tentativa >= TentativasSerie)
                throw;
            continue;
        }
        // Read right after the insert, before another statement on the connection; the replaced
        // reservations, OnGravar and the passenger row all depend on this id.
        id = int(insercao->LastInsertId());
        return;
    }
}

// Older live reservations of the seat on the same stretch give way to the new one: those whose
// expiry has not passed at the boarding section, and those of the sales terminals and of vouchers
// while the vehicle has not been entered there.
void TGravacaoLinha::substituirReservas()
{
    // Needs the id of the new row, so it runs after inserir.
    const std::vector<TReservaSubstituida> reservas = SubstituirReservas(c, l, id, true);
    if (reservas.empty())
        return;
    // Built once, since every replaced reservation gets the same note, which names its successor
    // as series and number joined by a dash.
    const QString texto = x.historico(SHistoricoSubstituicaoReserva)
                              .Linha(QStringLiteral("Nova reserva"), serie.trimmed() + QStringLiteral(" - ") + bilhete)
                              .Texto();
    for (const TReservaSubstituida& reserva : reservas)
        DM->GravarHistoricoPassagem(reserva.Id, texto);
}

// Logs the departure together with the expiry actually stored, which for a voucher line of a
// connection is the boarding time of this leg.
void TGravacaoLinha::registrarLog()
{
    const QString texto = x.historico(SOperacaoLog)
                              .Partida(l.Linha_Codigo, x.descricaoLinha(l.Linha_Codigo), l.DataHoraSaida)
                              .Linha(QStringLiteral("Data expirar"), DateToStr(expiracao))
                              .Linha(QStringLiteral("Hora expirar"), FormatDateTime(QStringLiteral("hh:nn"), expiracao))
                              .Texto();
    DM->LogBanco(SSistema, SConfirmacaoReserva, texto, QString(), 1);
}

// The discount rows are keyed by company, model, series and number, so the numbering must be done;
// the amounts come from the line as precificar left it.
void TGravacaoLinha::gravarDescontos()
{
    GravarDescontosPassagem({.Connection = &c,
                             .Empresa = l.Empresa_Codigo,
                             .Modelo = SModelo,
                             .Serie = serie.trimmed(),
                             .Bilhete = bilhete,
                             .Agencia = e.Agencia,
                             .UsuarioZVD = x.Funcionario_CodigoZVD,
                             .Nome = l.Passageiro_Nome,
                             .Telefone = l.Passageiro_Telefone,
                             .DataHoraGravacao = x.DataHoraVenda},
                            l);
}

// A tele-sale's line linked to the new row by the caller names its passenger once.
void TGravacaoLinha::gravarPassageiroTelevenda()
{
    // Runs after OnGravar, because the link it looks up is created by the caller. Nothing is
    // inserted when there is no link, when the linked sale is of another type or when its line
    // already has a passenger, so a second reservation linked to that line adds none. The identity
    // typed for the passenger goes into the CPF column.
    KyExecSQL(
        c, QStringLiteral(R"(
        INSERT INTO AlpPassagemPassageiro (AlpPassagem_Id, CPF, Nome)
        SELECT Linha.AlpPassagem_Id, :CPF, :Nome
          FROM (SELECT AlpPassagemReserva.AlpPassagem_Id, Alp.Tipo
                  FROM AlpPassagemReserva
                  JOIN AlpPassagem ON AlpPassagem.Id = AlpPassagemReserva.ALPPassagem_Id
                  JOIN Alp ON Alp.Id = AlpPassagem.ALP_Id
                 WHERE AlpPassagemReserva.MVDQA50_Id = :Reserva_Id
                 ORDER BY AlpPassagemReserva.Id
                 LIMIT 1) AS Linha
         WHERE Linha.Tipo = :Tipo
           AND NOT EXISTS(SELECT 1 FROM AlpPassagemPassageiro
                           WHERE AlpPassagemPassageiro.AlpPassagem_Id = Linha.AlpPassagem_Id))"),
        {{"CPF", l.Passageiro_Identidade}, {"Nome", l.Passageiro_Nome}, {"Reserva_Id", id}, {"Tipo", STelevenda}});
}

// Runs within the transaction of TGravacaoReserva::Gravar. The checks come before any write, the
// price before the insert, and everything that needs the new id after it; an exception at any step
// abandons the whole save, not just this line.
TReservaGravada TGravacaoLinha::Gravar(TVerificacaoVenda& Verificacao, const TReservaGravarLinha& OnGravar)
{
    Verificacao.VerificarHorario(l);
    Verificacao.VerificarPoltrona(l);

    // The user is not asked for an expiry on a voucher line of a connection, so x.Expiracao is
    // unset there and the boarding time of the leg serves instead.
    expiracao = e.AlpTelevenda && e.EhConexao() ? l.DataHoraViagem : x.Expiracao;
    if (e.AlpTelevenda)
        precificar();
    inserir();
    substituirReservas();
    // Goes after the insert and on the same connection, so that the seat's semaphore row
    // disappears in the same transaction in which the reservation appears.
    KyExecSQL(c, QStringLiteral("DELETE FROM RoDaz.MVDQA90 WHERE Id = :Id"), {{"Id", l.Semaforo_Id}});
    registrarLog();
    // The callback is optional and runs inside the transaction, so a retry calls it again with new
    // ids; whatever it writes should belong to this connection. Outside a connection it gets 0 and
    // empty section codes.
    if (OnGravar) {
        if (e.EhConexao())
            OnGravar(id, conexaoViagem, e.Itinerario.Embarque_Codigo, e.Itinerario.Desembarque_Codigo);
        else
            OnGravar(id, 0, QString(), QString());
    }
    if (e.AlpTelevenda) {
        // A fresh key has no discount rows: with nothing to record there is nothing to write.
        if (l.DescontoRecurso != Currency() || l.DescontoEfetivo != Currency() || l.DescontoAutorizado != Currency()
            || l.DescontoLimite != Currency())
            gravarDescontos();
        gravarPassageiroTelevenda();
    }

    // RecNo leads the caller back to the record in its dataset, as the results come in seat order
    // and not in record order.
    TReservaGravada g;
    g.Id = id;
    g.RecNo = l.RecNo;
    g.Poltrona = l.Poltrona;
    g.Empresa = l.Empresa_Codigo;
    g.Modelo = ChavePassagemModelo(SModelo);
    g.Serie = serie;
    g.Bilhete = bilhete;
    return g;
}

// The prices of a voucher line's rows into the window's dataset.
void escreverPrecos(DataSet& ds, const std::vector<TReservaLinha>& linhas)
{
    // Remembered because the loop moves the cursor; it is restored after a loop without errors.
    const int atual = ds.RecNo();
    const DisabledControls quieto(ds);
    try {
        for (const TReservaLinha& l : linhas) {
            // The lines are sorted by seat, so each is written to the record number it was read
            // from. This holds only while the dataset keeps the order it had in LerReservas.
            ds.setRecNo(l.RecNo);
            ds.Edit();
            const auto valor = [&](const char* nome, Currency v) { ds.FieldByName(nome).setAsCurrency(v); };
            valor("Tarifa", l.Tarifa);
            valor("Seguro", l.Seguro);
            valor("Adicional", l.Adicional);
            valor("TaxaEmbarque", l.TaxaEmbarque);
            valor("DescontoRecurso", l.DescontoRecurso);
            valor("DescontoEfetivo", l.DescontoEfetivo);
            valor("DescontoAutorizado", l.DescontoAutorizado);
            valor("DescontoLimite", l.DescontoLimite);
            ds.Post();
        }
    } catch (...) {
        // An error between Edit and Post would leave the dataset in edit mode; the open record is
        // dropped before the error goes on.
        if (ds.IsEditing())
            ds.Cancel();
        throw;
    }
    if (atual > 0)
        ds.setRecNo(atual);
}

} // namespace gravacao_reserva

using namespace gravacao_reserva;

Currency TarifaIdosoParcial(Currency Tarifa)
{
    // Halved exactly (the raw units may be odd), then rounded once to cents.
    const std::int64_t raw = Tarifa.raw();
    // Raw units in one cent, so that the arithmetic below works for the scale Currency defines.
    const std::int64_t centavo = Currency::Scale / 100;
    // Adds one cent before dividing by two, which rounds half a cent away from zero: 0.05 gives 6
    // / 2 = 3 cents, and 0.04 gives 5 / 2 = 2. Integer division truncates toward zero, so a
    // negative value is negated first to round symmetrically: -0.05 gives -0.03.
    const std::int64_t metade = raw >= 0 ? (raw + centavo) / (2 * centavo) : -((-raw + centavo) / (2 * centavo));
    return Currency::fromRaw(metade * centavo);
}

// Copies the dataset into plain lines, so that the save, which may run more than once, does not
// move the window's cursor while the transaction is open.
std::vector<TReservaLinha> LerReservas(DataSet& ds)
{
    std::vector<TReservaLinha> linhas;
    PercorrerRegistros(ds, [&] {
        const auto texto = [&](const char* nome) { return ds.FieldByName(nome).AsString(); };
        const auto valor = [&](const char* nome) { return ds.FieldByName(nome).AsCurrency(); };
        TReservaLinha l;
        l.RecNo = ds.RecNo();
        LerAssentoVenda(ds, l);
        l.Passageiro_Nome = texto("Passageiro_Nome");
        l.Passageiro_Telefone = texto("Passageiro_Telefone");
        l.Passageiro_OrgaoExpedidor = texto("Passageiro_OrgaoExpedidor");
        l.Passageiro_Identidade = texto("Passageiro_Identidade");
        l.Tarifa = valor("Tarifa");
        l.Seguro = valor("Seguro");
        l.Adicional = valor("Adicional");
        l.TaxaEmbarque = valor("TaxaEmbarque");
        l.DescontoRecurso = valor("DescontoRecurso");
        l.DescontoEfetivo = valor("DescontoEfetivo");
        l.DescontoAutorizado = valor("DescontoAutorizado");
        l.DescontoLimite = valor("DescontoLimite");
        linhas.push_back(std::move(l));
    });
    // Seats are saved in ascending order, and the sort is stable so that lines of the same seat,
    // such as the legs of a connection, keep their dataset order: 12, 5, 12 becomes 5, 12, 12 with
    // the first 12 still ahead. Gravar relies on this order for its first and last lines.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const TReservaLinha& a, const TReservaLinha& b) { return a.Poltrona < b.Poltrona; });
    return linhas;
}

// Gives the range and the preset for the question about the expiry. A tele-sale is either not
// asked, for a connection, or held to the boarding time; other reservations get a range from now
// to some minutes before boarding.
TExpiracaoReserva LimitesExpiracao(const TEstadoReserva& Estado, const TReservaLinha& Primeira)
{
    TExpiracaoReserva r;
    if (Estado.AlpTelevenda) {
        if (Estado.EhConexao()) {
            r.Perguntar = false;
            return r;
        }
        // Equal limits leave the boarding time as the single value within the range.
        r.MinDataHora = r.MaxDataHora = Primeira.DataHoraViagem;
        r.Data = Primeira.DataHoraViagem.datePart();
        r.Hora = Primeira.DataHoraViagem.timePart();
        return r;
    }
    // The present time at the boarding section rather than at the agency, since the two may lie in
    // different time zones.
    r.MinDataHora = DM->Seccionamento_DataHora(Primeira.Embarque_Codigo);
    // The schedule's minutes, else the boarding section's.
    const int minutos = KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT IFNULL((SELECT ExpirarReserva FROM Horario WHERE Id = :Horario_Id AND ExpirarReserva >= 1),
                      IFNULL((SELECT ExpiraReserva FROM Seccionamento WHERE Codigo = :Embarque), 0)))"),
                                 {{"Horario_Id", Estado.Horario_Id}, {"Embarque", Primeira.Embarque_Codigo}})
                            .toInt();
    r.MaxDataHora = SomarMinutos(Primeira.DataHoraViagem, -minutos);
    // Taken from the limit and not from the boarding time, because the subtraction can cross
    // midnight: 00:10 less 30 minutes is 23:40 of the day before.
    r.Data = r.MaxDataHora.datePart();
    r.Hora = r.MaxDataHora.timePart();
    if (DM->ActionList.Permitido(QStringLiteral("actReservaAteDataHoraViagem"))) {
        // The time shown becomes the boarding time; the date edit keeps its preset.
        r.MaxDataHora = Primeira.DataHoraViagem;
        r.Hora = Primeira.DataHoraViagem.timePart();
    }
    return r;
}

// Reads the lines, settles the expiry with the user, then saves all lines in one transaction that
// may be repeated, and finally returns the prices to the window. An empty dataset yields an empty
// result without a question or a transaction.
TResultadoReserva TGravacaoReserva::Gravar(DataSet& cdsReserva, const TEstadoReserva& Estado,
                                           const TPerguntaExpiracao& Expiracao, const TReservaGravarLinha& OnGravar,
                                           const TProgressoReserva& Progresso)
{
    std::vector<TReservaLinha> linhas = LerReservas(cdsReserva);
    TResultadoReserva resultado;
    if (linhas.empty())
        return resultado;

    TContexto x;
    x.e = &Estado;
    x.c = &DM->Connection;
    const TKySession& s = GetSession();
    x.Secao_Codigo = s.GetAsString("Seccionamento_Codigo");
    x.Funcionario_CodigoZVD = s.GetAsString("Funcionario_CodigoZVD");
    x.DataHoraVenda = DM->Seccionamento_DataHora(Estado.Agencia);
    x.DataHoraServidor = DM->ZMisc.DateTime();

    // Asked before the transaction starts, so that no transaction waits on the user.
    const TExpiracaoReserva limites = LimitesExpiracao(Estado, linhas.front());
    if (limites.Perguntar) {
        TDateTime valor;
        // Without a callback, or when it returns false, the save ends here by EAbort, before
        // anything was written.
        if (!Expiracao || !Expiracao(limites, valor))
            throw EAbort();
        x.Expiracao = valor;
    }

    // Built once, outside the retried block, so all lines and all attempts share the same checker
    // and the same server date.
    TVerificacaoVenda verificacao(x.DataHoraServidor.datePart(), Estado.Agencia, x.Funcionario_CodigoZVD,
                                  Estado.PodeSobreporReserva);
    // An optional hook that runs once per save; a retry does not call it again.
    if (AntesTransacao)
        AntesTransacao();
    // A deadlock or a lock-wait timeout starts the whole save over, the caller's OnGravar work
    // with it; a seat another workstation took meanwhile is then refused by its check.
    KyRetryOnDeadlock(*x.c, [&] {
        // An attempt that was rolled back may have left entries whose ids no longer exist.
        resultado.Reservas.clear();
        // The seats of one departure share their stretch's fare: looked up once per stretch.
        const TDM::TMemoriaTarifa tarifas(*DM);
        // Must precede the loop, as precificar reads both results for each line; being inside the
        // block, it is looked up afresh on every attempt.
        if (Estado.AlpTelevenda && Estado.EhConexao())
            descontoConexao(x, linhas.front());
        const int total = int(linhas.size());
        for (int i = 0; i < total; ++i) {
            TGravacaoLinha linha(x, linhas[std::size_t(i)]);
            resultado.Reservas.push_back(linha.Gravar(verificacao, OnGravar));
            // The callback hears of a line once it is saved, and false stops the save even after
            // the last one: EAbort leaves the block from within the transaction. After a retry the
            // count starts again at 1.
            if (Progresso && !Progresso(i + 1, total))
                throw EAbort();
        }
    });
    // Each leg of a voucher connection has its own expiry; the one reported is that of the last
    // line in seat order.
    resultado.Expiracao = Estado.AlpTelevenda && Estado.EhConexao() ? linhas.back().DataHoraViagem : x.Expiracao;
    // Done after the transaction, so a save that fails or is cancelled leaves the window's prices
    // as they were.
    if (Estado.AlpTelevenda)
        escreverPrecos(cdsReserva, linhas);
    return resultado;
}
