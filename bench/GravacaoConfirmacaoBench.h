/*
 * Seeds one departure and times two ways of confirming its 50 seats. prepararGravacao must have
 * run before either benchmark body, since both look up the seat holds it inserts. The program's
 * side installs an agent's session, builds the screen's lines once and passes them to Gravar in
 * every iteration; the bare side prepares its statements up front and replays the work seat by
 * seat on a connection of its own. Each rolls back before its iteration ends, so neither finds the
 * other's rows. Prices, dates and codes are written out on both sides, so a change to one has to
 * be made in the other.
 */
#pragma once

// The confirmation write-out under measure: 50 seats of one departure confirmed on manual printed
// forms in one transaction (sale checks, seat check, ticket row, hold released, sale item and
// settlement plan, discounts, history and log rows per seat), against the bare statements that
// store the same rows over Connector/C in one transaction. Both sides roll back at the end of
// each run, so every run writes the same rows.

#include "BareStatement.h"
#include "BenchSupport.h"
#include "PartidaBench.h"

#include "DataModule.h"
#include "GravacaoConfirmacao.h"
#include "KyDBClient.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "LinhasPassagem.h"
#include "uMotoresVendaTS.h"

#include <QAction>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace gravacaoBench {

// The seats: line B0001 has a driver's bed on seat 1 and a quota of another agency on 45 and 46.
inline std::vector<int> Poltronas()
{
    // 2 to 44 gives 43 seats and 47 to 53 gives 7, the 50 that the program's side checks for and
    // the last log row of the bare side names. The holds, the printed forms and the screen's lines
    // are sized by the same count.
    std::vector<int> p;
    for (int n = 2; n <= 44; ++n)
        p.push_back(n);
    for (int n = 47; n <= 53; ++n)
        p.push_back(n);
    return p;
}

// Seats 2 to 12 fall in "01", 11 of the 50, and the other 39 in "02". The bare side repeats the
// limit of 12 when it inserts the ticket, so both places change together.
inline QString Categoria(int poltrona)
{
    return poltrona <= 12 ? QStringLiteral("01") : QStringLiteral("02");
}

// The departure of B0001 on 05/05/2031 at 06:00 with seats up to 53, agent Z09 of agency B001 holding
// the 50 seats, the printed form M1/A of company 00009 (numbers 1 to 50 at B001), a trip motive
// and the parameters the write-out reads.
inline void prepararGravacao()
{
    // The base departure comes first, because the statements below add to it: seats 47 to 53 go
    // into seat map 1, and the agent's row is updated rather than inserted.
    prepararPartida(1);
    // Rows that others refer to are inserted before them, under the fixed id 901, which the bare
    // side's update of the form also names. Seats 47 to 53 continue a grid four wide: 47 lands on
    // row 46 DIV 4 + 1 = 12, column 46 MOD 4 + 1 = 3. The form's range runs to 100, but only
    // numbers 1 to 50 exist as individual items, one for each seat.
    QStringList sql = {
        QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero, Linha, Coluna, Andar)"
                       " SELECT 1, seq, (seq - 1) DIV 4 + 1, (seq - 1) MOD 4 + 1, 2 FROM seq_47_to_53"),
        QStringLiteral("UPDATE PessoaFuncionario SET TipoRMD = '3' WHERE CodigoZVD = 'Z09'"),
        QStringLiteral("INSERT INTO ViagemMotivoTipo (Codigo, Descricao) VALUES ('1', 'Turismo')"),
        QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (901, 'M1')"),
        QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (901, 'A')"),
        QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa) VALUES"
                       " (901, 'P901', 'Manual A', 'Impresso', 1, 1)"),
        QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial,"
                       " NumeroFinal, Tipo, SubTipo, Informatizado, BloquearVenda) VALUES"
                       " (901, 901, 901, 1, 100, 'Passagem', 'Normal', 0, 0)"),
        QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Utilizado, Cancelado,"
                       " Destruido, EmTransito, Extraviado) SELECT 901, seq, 1, 0, 0, 0, 0, 0 FROM seq_1_to_50"),
        QStringLiteral("INSERT INTO EntradaEstoque (Id, Confirmada) VALUES (901, 1)"),
        QStringLiteral("INSERT INTO EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal,"
                       " DataValidade) VALUES (901, 901, 1, 100, '2099-12-31')"),
        QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('SeccLogConfPassagem', 'B001'),"
                       " ('ModeloPassagemCortesia', '')"),
    };
    // One hold a seat, under the same agency and agent as the session. No Id is given here, so
    // both sides read the ids back from the table by line code.
    for (int p : Poltronas())
        sql << QStringLiteral(
                   "INSERT INTO RoDaz.MVDQA90 (Empresa, CodLin, Saida, HorInic, Sentido, CodOrig, CodDes, CodEmb,"
                   " Desemb, Poltrona, Agencia, Agente, Reserva, dGrav, cHoraGr, Sistema) VALUES ('00009',"
                   " 'B0001', '2031-05-05', '06:00', '1', 'B001', 'B012', 'B001', 'B012', %1, 'B001', 'Z09', 0,"
                   " '2031-01-01', '00:00', 'QBX')")
                   .arg(p);
    KyTestDb::instance().exec(sql);
}

// The session of agent Z09 at agency B001, the program's own restored when the measure ends.
class SessaoGravacao {
public:
    // The old values are read before definir overwrites them; in the other order the destructor
    // would put the benchmark's own values back.
    SessaoGravacao()
    {
        TKySession& s = GetSession();
        for (const char* nome : Nomes)
            m_anteriores << s.GetAsString(QString::fromLatin1(nome));
        definir();
    }
    // Values go back by position, so m_anteriores has to keep the order of Nomes.
    ~SessaoGravacao()
    {
        TKySession& s = GetSession();
        for (int i = 0; i < m_anteriores.size(); ++i)
            s.SetAsString(QString::fromLatin1(Nomes[i]), m_anteriores[i]);
    }

private:
    // Holds the same seven names that definir sets. A name set there and left out here would keep
    // the benchmark's value after the measure.
    static constexpr const char* Nomes[] = {"Usuario_Id",           "Seccionamento_Codigo", "Seccionamento_Id",
                                            "Seccionamento_Nome",   "Funcionario_Id",       "Funcionario_CodigoZVD",
                                            "Funcionario_NomeUsual"};
    QStringList m_anteriores;
    static void definir();
};

inline void SessaoGravacao::definir()
{
    // The codes agree with the seeded holds (B001, Z09), and the ids 1 and 2 are the ones the bare
    // side writes as the sale's section and seller.
    TKySession& s = GetSession();
    s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
    s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("B001"));
    s.SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("1"));
    s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("Parada 1"));
    s.SetAsString(QStringLiteral("Funcionario_Id"), QStringLiteral("2"));
    s.SetAsString(QStringLiteral("Funcionario_CodigoZVD"), QStringLiteral("Z09"));
    s.SetAsString(QStringLiteral("Funcionario_NomeUsual"), QStringLiteral("Agente"));
    // These actions belong to DM and not to the session, so DM has to exist before a
    // SessaoGravacao is built.
    for (const char* a : {"actMarcarPassagemTarifaMaior", "actMarcarPassagemVencida", "actMarcarPassagemNaoEmbarcada"})
        DM->ActionList.Action(QString::fromLatin1(a))->setEnabled(false);
}

inline TEstadoConfirmacao Estado()
{
    // Built anew for each iteration, so that no run starts from a state that an earlier Gravar was
    // handed. Company, form and series repeat what each line of Linhas carries, and the sale date,
    // four days before departure, is the one in the bare inserts.
    TEstadoConfirmacao e;
    e.ConfirmarTipo = ctConfirmacao;
    e.TipoAtendimento = ctNormal;
    e.Empresa_Codigo = QStringLiteral("00009");
    e.Modelo = QStringLiteral("M1");
    e.Serie = QStringLiteral("A");
    e.Agencia_Codigo = QStringLiteral("B001");
    e.DataVenda = TDateTime::fromDate(2031, 5, 1);
    e.Agente_CodigoZVD = QStringLiteral("Z09");
    e.TipoBilhete = QStringLiteral("Normal");
    e.ConsHorario_Agencia = QStringLiteral("B001");
    e.PodeSobreporReserva = true;
    return e;
}

// The screen's 50 lines, each on its seat's hold.
inline std::unique_ptr<TKyClientDataSet> Linhas()
{
    auto ds = std::make_unique<TKyClientDataSet>();
    CriarCamposPassagem(*ds);
    // The ids exist only once the holds are seeded, so Linhas has to be called after
    // prepararGravacao.
    const auto semaforo =
        KyOpenQuery(DM->Connection, QStringLiteral("SELECT Poltrona, Id FROM RoDaz.MVDQA90 WHERE CodLin = 'B0001'"));
    // Seat number to hold id, so that the lines below can be built in the order of Poltronas
    // whatever order the query returns.
    QHash<int, int> semaforos;
    for (semaforo->First(); !semaforo->Eof(); semaforo->Next())
        semaforos.insert(semaforo->FieldAt(0).AsInteger(), semaforo->FieldAt(1).AsInteger());
    // Forms are numbered by position and not by seat: seat 2 takes form 1, seat 44 form 43, seat
    // 47 form 44 and seat 53 form 50.
    int numero = 0;
    for (int p : Poltronas()) {
        ds->Append();
        const auto s = [&](const char* nome, const QString& v) { ds->FieldByName(nome).setAsString(v); };
        // The parse result is dereferenced unchecked, so the text must be a valid amount with a
        // point as its decimal separator.
        const auto m = [&](const char* nome, const char* v) {
            ds->FieldByName(nome).setAsCurrency(*Currency::parse(std::string_view(v)));
        };
        ds->FieldByName("Viagem_Id").setAsInteger(1);
        s("Empresa_Codigo", QStringLiteral("00009"));
        s("Bilhete_Empresa", QStringLiteral("00009"));
        s("Bilhete_Modelo", QStringLiteral("M1"));
        s("Bilhete_Serie", QStringLiteral("A"));
        ds->FieldByName("Bilhete_Numero").setAsInteger(++numero);
        s("Linha_Codigo", QStringLiteral("B0001"));
        s("Sentido", QStringLiteral("Ida"));
        s("Categoria_Codigo", Categoria(p));
        s("Origem_Codigo", QStringLiteral("B001"));
        s("Destino_Codigo", QStringLiteral("B012"));
        s("Embarque_Codigo", QStringLiteral("B001"));
        s("Desembarque_Codigo", QStringLiteral("B012"));
        ds->FieldByName("DataHoraSaida").setAsDateTime(TDateTime::fromDateTime(2031, 5, 5, 6, 0));
        ds->FieldByName("DataHoraViagem").setAsDateTime(TDateTime::fromDateTime(2031, 5, 5, 6, 0));
        ds->FieldByName("Poltrona").setAsInteger(p);
        s("Passageiro_Nome", QStringLiteral("ANA SOUZA"));
        s("Passageiro_Telefone", QStringLiteral("(41) 3333-4444"));
        s("Passageiro_OrgaoExp", QStringLiteral("RG"));
        s("Passageiro_RG", QStringLiteral("12.345.678-9"));
        s("MotivoViagem", QStringLiteral("Turismo"));
        // The total adds up from its parts: 80 less the discounts 2 + 3 + 0 + 1.5 is 73.5, and
        // insurance 1.2, boarding tax 4 and the additional 0.5 bring it to 79.2. The bare side
        // stores the same figures, with 79.2 as the settlement plan's value, so an amount changed
        // here means a new total and new literals there.
        m("TarifaTela", "80");
        m("TarifaGravar", "80");
        m("DescontoRecurso", "2");
        m("DescontoEfetivo", "3");
        m("DescontoAutorizado", "0");
        m("DescontoLimite", "1.5");
        m("Seguro", "1.2");
        m("TaxaEmbarque", "4");
        m("Adicional", "0.5");
        m("Total", "79.2");
        // A seat without a hold would get 0 here, the default of QHash::value, and not an error.
        ds->FieldByName("Semaforo_Id").setAsInteger(semaforos.value(p));
        ds->Post();
    }
    return ds;
}

inline void BM_GravacaoConfirmacao_Sistema(benchmark::State& state)
{
    RegistrarServicosMotoresVenda();
    // Declared before the loop and alive until the function returns, so every iteration runs as
    // agent Z09.
    const SessaoGravacao sessao;
    // Built once, outside the timed loop. The hold ids inside stay valid from one iteration to the
    // next because the rollback brings the deleted holds back under the same ids.
    const auto linhas = Linhas();
    // Answers the program's messages, as nobody is there to do so: Yes where that button is
    // offered, OK otherwise. It has to outlive the loop.
    KyMessageResponder respostas([](KyMessage& m) { return m.buttons.contains(mbYes) ? mrYes : mrOk; });
    for (auto _ : state) {
        // The run's own transaction: the write-out's guard joins it, and it is rolled back.
        DM->Connection.StartTransaction();
        TEstadoConfirmacao e = Estado();
        const TResultadoGravacao r = TGravacaoConfirmacao().Gravar(*linhas, e);
        // SkipWithError marks the case as failed but does not leave the loop's body, so the
        // rollback below still runs.
        if (r.Passagens.size() != 50)
            state.SkipWithError("not every seat was written");
        // Inside the timed part, as the bare side's ROLLBACK is, so both sides pay for undoing
        // their rows.
        DM->Connection.Rollback();
    }
}

// The same rows through prepared statements: the departure's trip, the seat routine, then per seat
// the ticket, the hold, the sale item and plan, the discounts, the form, the history and the log.
inline void BM_GravacaoConfirmacao_Bare(benchmark::State& state)
{
    // Statements are prepared before the loop, so an iteration pays for their execution alone,
    // apart from the message query, prepared during the first one.
    MYSQL* m = bareConnect("qbx");
    Bare viagem(m,
                "SELECT Viagem.Id FROM Viagem JOIN Horario ON Horario.Id = Viagem.Horario_Id JOIN Linha ON Linha.Id ="
                " Horario.Linha_Id WHERE Linha.Codigo = ? AND Horario.Sentido = 'Ida' AND Viagem.DataSaida = ? AND"
                " Viagem.HoraSaida = ? AND NOT EXISTS(SELECT 1 FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id ="
                " Viagem.Id)");
    // The two markers are the seat and the id of its own hold.
    Bare verificar(
        m, "CALL Proc_VerificarPoltrona('B001', 'Z09', 'B0001', '2031-05-05', '06:00', 'Ida', 'B001', 'B012', ?,"
           " 1, NULL, ?)");
    std::unique_ptr<Bare> mensagem; // the routine's answer table exists once it has run
    // Only form number, category and seat vary; the rest is literal and repeats the values of
    // Linhas and Estado. Model and series are padded on the left with spaces, to 10 and 5
    // characters, and the history insert writes them the same way.
    Bare passagem(
        m, "INSERT INTO RoDaz.MVDQA50 SET Codigo = '00009', Modelo = '        M1', Serie = '    A', Bilhete = ?,"
           " Empresa = '00009', CodLin = 'B0001', Linha = 'B0001', Sentido = '1', Categ = ?, Venda = '2031-05-01',"
           " Hora = '10:00', Saida = '2031-05-05', HorInic = '06:00', Viagem = '2031-05-05', HorPart = '06:00',"
           " CodOrig = 'B001', CodDes = 'B012', CodEmb = 'B001', Desemb = 'B012', Poltrona = ?, Tarifa = 80,"
           " Seguro = 1.2, TaxaEmb = 4, Pedagio = 0.5, Balsa = 0, ExcBag = 0, Desconto = 0, Acres = 0,"
           " TipVenda = '1', CodAgExt = 'B001', Agencia = 'B001', MotViag = 1, TipoBilh = '07', SitBilh = 'N',"
           " NomePass = 'ANA SOUZA', NumDoc = '12.345.678-9', OrgExp = 'RG', Fone = '(41) 3333-4444',"
           " CodOAg = '3', Operador = 'Z09', OperConf = 'Z09', Class = '02', TipLin = '2', NumRmd = '000000'");
    Bare semaforo(m, "DELETE FROM RoDaz.MVDQA90 WHERE Id = ?");
    Bare venda(m, "INSERT INTO Venda SET Tipo = 'Confirmação', Confirmada = 0, DataOperacao = '2031-05-01',"
                  " Seccionamento_Id = 1, Pessoa_Id_Vendedor = 2, Usuarios_Id = 1");
    Bare item(m, "INSERT INTO VendaItem SET Venda_Id = ?, MVDQA50_Id = ?, ProdutoIndividual_Id = ?");
    Bare plano(m,
               "INSERT INTO PlanoAcerto SET PlanoPagto_Id = 10, Valor = 79.2, ValorPago = 79.2, PessoaEmpresa_Id = 1");
    // LAST_INSERT_ID() is the connection's latest generated id, so this has to run straight after
    // plano, before another insert replaces it.
    Bare vendaPlano(m, "INSERT INTO VendaPlanoAcerto SET Venda_Id = ?, PlanoAcerto_Id = LAST_INSERT_ID()");
    Bare desconto(m, "INSERT INTO RoDaz.Desconto SET Agencia = 'B001', UsuarioZVD = 'Z09', Nome = 'ANA SOUZA',"
                     " DataGravacao = '2031-05-01', HoraGravacao = '10:00', ReciboManual = 1");
    // One statement stores three rows, so the discount's id and the form number are each bound
    // three times. The authorised discount is 0 in the screen's lines and has no row here.
    Bare descontoItens(
        m, "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
           " VALUES (?, '00009', 'M1', 'A', ?, 'Recurso', 2), (?, '00009', 'M1', 'A', ?, 'Efetivo', 3),"
           " (?, '00009', 'M1', 'A', ?, 'Limite', 1.5)");
    Bare impresso(m, "UPDATE ProdutoIndividual SET Utilizado = 1 WHERE Produto_Id = 901 AND Numero = ?");
    Bare historico(
        m, "INSERT INTO RoDaz.MZVDA63 SET cCodigo = '00009', cMod = '        M1', cSerie = '    A', cBilhet = ?,"
           " cOrdem = '01', mOp = ?");
    Bare log(m, "INSERT INTO LogSistema SET Usuario_Id = 1, DataOperacao = CURRENT_DATE, HoraOperacao = CURRENT_TIME,"
                " Sistema = 'QBX', Operacao = ?, Texto = ?, Mensagem = '', Atualizado = 1");
    std::vector<std::pair<int, int>> seats; // seat, hold
    {
        MYSQL_RES* res = nullptr;
        // Read once, before the timing: each iteration deletes these holds and its rollback
        // restores them with their ids.
        mysql_query(m, "SELECT Poltrona, Id FROM RoDaz.MVDQA90 WHERE CodLin = 'B0001' ORDER BY Poltrona");
        res = mysql_store_result(m);
        while (MYSQL_ROW row = mysql_fetch_row(res))
            seats.emplace_back(std::atoi(row[0]), std::atoi(row[1]));
        mysql_free_result(res);
    }
    // The same text goes into the history row of all 50 seats, so it is built once, outside the
    // loop.
    const std::string texto =
        "Operação.....: Confirmação de passagem (Tramela ZoriDiruvi)\r\nSeccionamento: B001 - Parada 1"
        "\r\nUsuário......: Z09 - Agente\r\nData e hora..: 01/05/2031 10:00:00 (Servidor)\r\n"
        "Linha........: B0001\r\nDescrição....: Parada 1 x Parada 12\r\nData saída...: 05/05/2031\r\n"
        "Hora saída...: 06:00";
    for (auto _ : state) {
        // An iteration executes 13 prepared statements a seat, 650 for the 50, plus the sale and
        // the closing log row: 652 between START TRANSACTION and ROLLBACK.
        mysql_query(m, "START TRANSACTION");
        // One sale serves all the seats. Its id is read at once, because the inserts that follow
        // change what mysql_insert_id returns.
        venda.run({});
        const std::string vendaId = std::to_string(mysql_insert_id(m));
        int numero = 0;
        for (const auto& [poltrona, hold] : seats) {
            const std::string n = std::to_string(++numero);
            char bilhete[16];
            // Ten digits padded with zeros: form 1 becomes "0000000001". The sale item and the
            // update of the form take the unpadded n instead.
            std::snprintf(bilhete, sizeof bilhete, "%010d", numero);
            char seat[4];
            // Seat 2 is stored as "02"; the buffer has room for three digits and the terminator.
            std::snprintf(seat, sizeof seat, "%02d", poltrona);
            // The row is not used: the lookup is there for its cost. The values must be as many as
            // the statement's markers, because Bare reads one for each marker without checking the
            // list's size.
            viagem.run({"B0001", "2031-05-05", "06:00"});
            // runAll and not run, because a CALL can send several results and its status after
            // them, and all must be read before the connection takes another statement.
            verificar.runAll({std::to_string(poltrona), std::to_string(hold)});
            if (!mensagem)
                mensagem = std::make_unique<Bare>(m, "SELECT Mensagem FROM Proc_VerificarPoltrona");
            // An empty message means the seat was accepted, and a NULL also reads as empty. With
            // no row at all, at(0) throws.
            if (!mensagem->run({}).at(0).empty())
                state.SkipWithError("seat refused");
            passagem.run({bilhete, poltrona <= 12 ? "01" : "02", seat});
            // Taken before the next statement runs; the sale item and the seat's log row both
            // refer to the ticket by this id.
            const std::string id = std::to_string(mysql_insert_id(m));
            semaforo.run({std::to_string(hold)});
            item.run({vendaId, id, n});
            plano.run({});
            vendaPlano.run({vendaId});
            desconto.run({});
            // Read right after the discount's insert, since the three item rows need it as their
            // parent.
            const std::string descontoId = std::to_string(mysql_insert_id(m));
            descontoItens.run({descontoId, bilhete, descontoId, bilhete, descontoId, bilhete});
            impresso.run({n});
            historico.run({bilhete, texto});
            log.run({"Confirmação", id});
        }
        // One row for the whole confirmation, after the 50 of the seats, which makes 51 log rows a
        // run.
        log.run(
            {"ConfPassagem", "Confirmação: B001, Emissão: B001, Empresa: 00009, Modelo: M1, Série: A, Bilhetes: 50"});
        // Restores the holds and the unused forms, without which the next iteration would find its
        // seats already sold.
        mysql_query(m, "ROLLBACK");
    }
    mysql_close(m);
}

} // namespace gravacaoBench
