// The transfer of tickets between trips over 31 days: two blocked schedules of one line (08:00 and
// 10:00) with a confirmed trip of four stops on each day, 97 tickets on every 08:00 trip (3,007).
// Three measures against the bare statements over Connector/C:
// - the lists: the origin's tickets over the 31 days, all marked, the destination's stops and the
//   confirmation list, against the bare SELECTs of the same tickets with their names and seat maps,
//   of the destination's stops and of its tickets and map;
// - the commit of 1,000 of them (the destination departures locked, the read under lock, the local
//   departure per date, the seats freed and each new one checked as a sale checks it, the history
//   row and the update), against the bare statements doing the same in one transaction, checked
//   to leave the same rows; both sides roll back at the end of each run;
// - the seat check of the 3,007 confirmation rows, against one bare self-join over the same rows
//   looking for a seat taken twice on a date;
// - the bulk transfer's commit of one departure's 97 tickets (one date, the category sold kept, the
//   pending BP-e emissions deleted), against the bare statements doing the same, checked alike.
#include "BareStatement.h"
#include "BenchSupport.h"
#include "ModuloBench.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "TransferenciaViagem.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Dias = 31;
constexpr int PorViagem = 97;
constexpr int Passagens = Dias * PorViagem;
constexpr int Gravadas = 1000;

void prepararDados()
{
    QStringList sql{
        QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (7, 'ZZ Operador', 'ZZ')"),
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'ZZ PAIS', 'ZZ')"),
        QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'ZZ REGIAO')"),
        QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (1, 'ZA', 'ZZ A', 1, 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'ZZ CIDADE', 1, NULL)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'ZZ VIACAO', 'VIACAO')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '01')"),
        // The logged employee, an active agent: the commit's seat check is a sale of the ticket's
        // agency (ORIGEM, where every ticket was sold) by them.
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (2, 'Fisica', 'ZZ VENDEDOR', 'VENDEDOR')"),
        QStringLiteral(
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD, Ativo) VALUES (2, '000002', 'Z02', 1)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                       " (1, '0001', 'ORIGEM', 'Agência', 1), (2, '0002', 'DESTINO', 'Agência', 1),"
                       " (3, '0003', 'GARAGEM', 'Garagem', 1), (4, '0004', 'MEIO', 'Agência', 1)"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                       " Tipo) VALUES (1, '00100', 1, 1, 2, 'Rodoviário')"),
        QStringLiteral("INSERT INTO Rota (Id, Descricao) VALUES (1, 'ZZ ROTA')"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES"
                       " (1, 1, 1, 0), (2, 1, 3, 10), (3, 1, 4, 50), (4, 1, 2, 100)"),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso,"
                       " KmTotal, TempoPercurso) VALUES (1, 1, 'Ida', 0, 0, 0), (1, 2, 'Ida', 10, 10, 10),"
                       " (1, 3, 'Ida', 50, 50, 60), (1, 4, 'Ida', 100, 100, 120)"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                       " (1, 'CV', 'CONVENCIONAL', 'CONV') ON DUPLICATE KEY UPDATE Descricao_Reduzida = 'CONV'"),
        QStringLiteral("INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'NORMAL')"),
        QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ 100')"),
        QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_100"),
        QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, HoraSaidaRef, TipoVeiculo_Id,"
                       " VizoPoltrona_Id, Seccionamento_Id_Referencia, Confirmado) VALUES"
                       " (1, 1, 'Ida', '08:00', '08:00', 1, 1, 1, 1), (2, 1, 'Ida', '10:00', '10:00', 1, 1, 1, 1)"),
        QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, TipoBloqueio, DataSituacao) VALUES"
                       " (1, 'Bloqueado', 'Geral', CURRENT_DATE), (2, 'Bloqueado', 'Geral', CURRENT_DATE)"),
        QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida) SELECT h.Id, DATE_ADD(CURRENT_DATE,"
                       " INTERVAL d.seq DAY) FROM Horario h, seq_1_to_%1 d")
            .arg(Dias),
        QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                       " SELECT h.Id, 'Normal', DATE_ADD(CURRENT_DATE, INTERVAL d.seq DAY), h.HoraSaida, 1, 1"
                       " FROM Horario h, seq_1_to_%1 d ORDER BY d.seq, h.Id")
            .arg(Dias),
        QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) SELECT v.Id, c.Id,"
                       " ELT(c.Id, 0, 10, 60, 120) FROM Viagem v, ComplementoRota c ORDER BY v.Id, c.Id"),
        // The whole route on seats 01 to 97 of every 08:00 trip.
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Empresa, CodLin, Linha, Sentido,"
                       " Saida, HorInic, Viagem, HorPart, Poltrona, CodOrig, CodDes, CodEmb, Desemb, TipoBilh, Categ,"
                       " SitBilh, Tarifa, NomePass, CodAgExt)"
                       " SELECT '00001', LPAD('BPE', 10, ' '), '    1', LPAD(d.seq * 1000 + p.seq, 10, '0'), '01',"
                       " '00100', '00100', '1', DATE_ADD(CURRENT_DATE, INTERVAL d.seq DAY), '08:00',"
                       " DATE_ADD(CURRENT_DATE, INTERVAL d.seq DAY), '08:00', LPAD(p.seq, 2, '0'), '0001', '0002',"
                       " '0001', '0002', '01', 'CV', 'N', 50.00, 'PASSAGEIRO', '0001' FROM seq_1_to_%1 d, seq_1_to_%2 p"
                       " ORDER BY d.seq, p.seq")
            .arg(Dias)
            .arg(PorViagem),
        // Every ticket waits for its BP-e emission.
        QStringLiteral("INSERT INTO qbx.bpeagenteemissaovoucher (MVDQA50_Id) SELECT Id FROM RoDaz.MVDQA50"),
        QStringLiteral("ANALYZE TABLE Viagem, ViagemItem, RoDaz.MVDQA50, qbx.bpeagenteemissaovoucher"),
    };
    KyTestDb::instance().exec(sql);
}

TDateTime Dia(int dias)
{
    return KyScalar(DM->Connection, QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL :D DAY)"), {{"D", dias}})
        .toDateTime()
        .datePart();
}

class Respostas : public TTransfViagemDialogos {
public:
    bool EscolherSeccionamento(TKyClientDataSet&, const QString&) override { return false; }
    void Aviso(const QString&) override {}
    void Informacao(const QString&) override {}
    bool ConfirmarDivergencia(const QString&) override { return true; }
    bool ConferirSenha() override { return true; }
    bool ConfirmarTransferencia(const QString&) override { return true; }
};

// The transfer from 08:00 to 10:00 over the 31 days, its departures checked.
std::unique_ptr<TTransferenciaViagem> Transferencia()
{
    auto t = std::make_unique<TTransferenciaViagem>(*DM);
    t->Origem = {QStringLiteral("00100"), QStringLiteral("Ida"), Dia(1), Dia(Dias), TDateTime::fromTime(8, 0)};
    t->Destino = {QStringLiteral("00100"), QStringLiteral("Ida"), Dia(1), Dia(Dias), TDateTime::fromTime(10, 0)};
    t->ValidarHorarioOrigem();
    t->ValidarHorarioDestino();
    return t;
}

// Both lists with every ticket (or the first `Marcadas`) marked; the confirmation rows.
int Listas(TTransferenciaViagem& t, int Marcadas = Passagens)
{
    t.CarregarPassagensOrigem();
    if (Marcadas >= Passagens) {
        t.Marcar(true);
    } else {
        TKyClientDataSet& o = t.cdsPasOrigem();
        int n = 0;
        for (o.First(); !o.Eof() && n < Marcadas; o.Next(), ++n)
            t.AlternarMarca();
    }
    t.CarregarSeccionamentosDestino();
    t.CarregarPassagensDestino();
    return t.cdsPasDestino().RecordCount();
}

void BM_Listas_Sistema(benchmark::State& state)
{
    const auto t = Transferencia();
    for (auto _ : state)
        if (Listas(*t) != Passagens)
            state.SkipWithError("not every ticket listed");
}

// What the lists show and keep, as a bare client reads it: the origin's tickets with the stop and
// ticket-type names joined by their codes, the linked ticket, the reservation rule and the highest
// seat of each date's seat map, and the vehicles' largest map once; the destination's stops; the
// destination's tickets, none here, and then its first date's map.
const char* const SqlListas = R"(
    SELECT P.Bilhete, P.Codigo, P.Modelo, P.Serie, P.Poltrona, P.TipoBilh, T.Descricao,
           (SELECT V.Passagem_Id_Vinculada FROM PassagemVinculo V WHERE V.Passagem_Id_Principal = P.Id
             ORDER BY V.Id LIMIT 1) AS Vinculada,
           P.CodOrig, O.Nome, P.CodEmb, E.Nome, P.CodDes, D.Nome, P.Desemb, S.Nome, P.CodLin, P.Sentido, P.Categ,
           P.Saida, P.Viagem, P.HorInic, IFNULL(M.QtdPoltronas, 0) AS QtdPoltronas,
           (SELECT IFNULL(MAX(VPI.Numero), 0) FROM Viagem VE JOIN ViagemItem VEI ON VEI.Viagem_Id = VE.Id
              JOIN ViagemVeiculo VV ON VV.ViagemItem_Id = VEI.Id JOIN Veiculo VC ON VC.Id = VV.Veiculo_Id
              JOIN VizoPoltronaItem VPI ON VPI.VizoPoltrona_Id = VC.VizoPoltrona_Id
             WHERE VE.Horario_Id = 1 AND VE.HoraSaida = '08:00'
               AND VE.DataSaida BETWEEN CURRENT_DATE + INTERVAL 1 DAY AND CURRENT_DATE + INTERVAL 31 DAY) AS Escalas
      FROM RoDaz.MVDQA50 P
      LEFT JOIN TipoBilhete T ON T.Codigo = TRIM(P.TipoBilh)
      LEFT JOIN Seccionamento O ON O.Codigo = P.CodOrig
      LEFT JOIN Seccionamento E ON E.Codigo = P.CodEmb
      LEFT JOIN Seccionamento D ON D.Codigo = P.CodDes
      LEFT JOIN Seccionamento S ON S.Codigo = P.Desemb
      LEFT JOIN (SELECT VM.DataSaida, MAX(VPM.Numero) AS QtdPoltronas FROM Viagem VM
                   JOIN Horario HM ON HM.Id = VM.Horario_Id
                   JOIN VizoPoltronaItem VPM ON VPM.VizoPoltrona_Id = IFNULL(VM.VizoPoltrona_Id, HM.VizoPoltrona_Id)
                  WHERE VM.Horario_Id = 1 AND VM.HoraSaida = '08:00'
                    AND VM.DataSaida BETWEEN CURRENT_DATE + INTERVAL 1 DAY AND CURRENT_DATE + INTERVAL 31 DAY
                  GROUP BY VM.DataSaida) AS M ON M.DataSaida = P.Saida
     WHERE P.Empresa = '01' AND P.CodLin = '00100' AND P.Sentido = '1' AND P.HorInic = '08:00'
       AND P.Saida BETWEEN CURRENT_DATE + INTERVAL 1 DAY AND CURRENT_DATE + INTERVAL 31 DAY
       AND P.SitBilh = 'N' AND IFNULL(P.Poltrona, '') <> ''
       AND (TRIM(P.Modelo) <> 'RESERVA'
            OR (Func_RetornarReservaAlp(P.Id) AND P.Viagem IS NOT NULL AND P.HorPart IS NOT NULL
                AND Func_HoraLocalSecc(E.Id, CURRENT_TIMESTAMP) <= TIMESTAMP(P.Viagem, P.HorPart)))
     ORDER BY P.Saida, P.Poltrona, P.Id)";

const char* const SqlParadasDestino = R"(
    SELECT S.Codigo, S.Nome FROM Viagem V JOIN ViagemItem I ON I.Viagem_Id = V.Id
      JOIN ComplementoRota C ON C.Id = I.ComplementoRota_Id JOIN Seccionamento S ON S.Id = C.Seccionamento_Id
     WHERE V.Horario_Id = 2 AND V.DataSaida = CURRENT_DATE + INTERVAL 1 DAY ORDER BY I.TempoTotal, I.Id)";

const char* const SqlPassagensDestino = R"(
    SELECT P.Bilhete, P.Codigo, P.Modelo, P.Serie, P.Poltrona, P.TipoBilh, P.CodOrig, P.CodEmb, P.CodDes, P.Desemb,
           P.CodLin, P.Sentido, P.Categ, P.Saida, P.Viagem, P.HorInic
      FROM RoDaz.MVDQA50 P
     WHERE P.Empresa = '01' AND P.CodLin = '00100' AND P.Sentido = '1' AND P.HorInic = '10:00'
       AND P.Saida BETWEEN CURRENT_DATE + INTERVAL 1 DAY AND CURRENT_DATE + INTERVAL 31 DAY AND P.SitBilh = 'N'
     ORDER BY P.Saida, P.Poltrona, P.Id)";

const char* const SqlMapaDestino = R"(
    SELECT MAX(VPM.Numero) FROM Viagem VM JOIN Horario HM ON HM.Id = VM.Horario_Id
      JOIN VizoPoltronaItem VPM ON VPM.VizoPoltrona_Id = IFNULL(VM.VizoPoltrona_Id, HM.VizoPoltrona_Id)
     WHERE VM.Horario_Id = 2 AND VM.HoraSaida = '10:00' AND VM.DataSaida = CURRENT_DATE + INTERVAL 1 DAY)";

void BM_Listas_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state)
        for (const char* sql : {SqlListas, SqlParadasDestino, SqlPassagensDestino, SqlMapaDestino})
            benchmark::DoNotOptimize(bareFetch(m, sql));
    mysql_close(m);
}

void BM_Gravacao_Sistema(benchmark::State& state)
{
    const auto t = Transferencia();
    if (Listas(*t, Gravadas) != Gravadas)
        state.SkipWithError("the confirmation list is not the marked tickets");
    for (auto _ : state) {
        // The run's own transaction: the commit's guard joins it, and it is rolled back.
        DM->Connection.StartTransaction();
        if (!t->GravarTransferencia().isEmpty())
            state.SkipWithError("a ticket was not found");
        DM->Connection.Rollback();
    }
}

const char* const TextoHistorico =
    "Operação.....: Transferência (Tramela ZoriDiruvi)\r\nSeccionamento: 0001 - ORIGEM\r\n"
    "Usuário......: ZZ - ZZ Operador\r\nData e hora..: 01/05/2031 10:00:00 (Servidor)\r\n\r\nDADOS ANTERIORES"
    "\r\n\r\nLinha........: 00100 - ORIGEM x DESTINO\r\nSentido......: Ida\r\nData saída...: 02/05/2031\r\n"
    "Hora saída...: 08:00:00\r\nPoltrona.....: 05\r\nEmbarque.....: 0001 - ORIGEM\r\n"
    "Desembarque..: 0002 - DESTINO\r\n\r\nNOVOS DADOS\r\n\r\nLinha........: 00100 - ORIGEM x DESTINO\r\n"
    "Sentido......: Ida\r\nData saída...: 02/05/2031\r\nHora saída...: 10:00:00\r\nPoltrona.....: 05\r\n"
    "Embarque.....: 0001 - ORIGEM\r\nDesembarque..: 0002 - DESTINO";

// What a commit leaves, read on its own connection before it is rolled back: the moved tickets'
// columns, the history rows and the pending emissions.
const char* const SqlResultadoGravacao = R"(
    SELECT CONCAT(COUNT(*), ':', BIT_XOR(CRC32(CONCAT_WS('|', Id, CodLin, Linha, Sentido, Empresa, HorInic,
                  Poltrona, Saida, Viagem, HorPart, Categ, CodEmb, Desemb))), ':',
                  (SELECT COUNT(*) FROM RoDaz.MZVDA63), ':', (SELECT COUNT(*) FROM qbx.bpeagenteemissaovoucher))
      FROM RoDaz.MVDQA50 WHERE HorInic = '10:00')";

// The statements of one commit on a bare connection, in the program's order: each destination
// departure locked as a sale locks it, in date order; the tickets read under lock, with the local
// departure at the boarding stop per date; when the seats are checked, the moved tickets' seats
// freed and each new seat checked as a sale of the ticket's agency by the logged agent; per ticket
// the next history order, the history row and the update; the pending emissions when asked.
class BareGravacao {
public:
    BareGravacao(MYSQL* m, bool Categoria, bool Poltronas, bool Emissoes)
        : m_m(m), m_categoria(Categoria), m_poltronas(Poltronas), m_emissoes(Emissoes),
          m_trava(m, "CALL Proc_TravarPartidaPoltrona('01', '00100', ?, '10:00', '1')"),
          m_saida(m, "SELECT TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida) + INTERVAL ViagemItem.TempoTotal MINUTE,"
                     " TipoVeiculo.CategoriaZVD FROM Viagem JOIN Horario ON Horario.Id = Viagem.Horario_Id"
                     " JOIN Linha ON Linha.Id = Horario.Linha_Id JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id"
                     " JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id"
                     " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                     " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                     " JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id WHERE Linha.Codigo = '00100'"
                     " AND Horario.Sentido = 'Ida' AND Viagem.DataSaida = ? AND Viagem.HoraSaida = '10:00'"
                     " AND Viagem.Confirmado = 1 AND Seccionamento.Codigo = '0001'"),
          m_leitura(m, "SELECT Id, Empresa, Linha, CodLin, Sentido, Saida, HorInic, Poltrona, CodEmb, Desemb, Viagem,"
                       " HorPart, Categ, CodAgExt FROM RoDaz.MVDQA50 WHERE Codigo = '00001' AND Modelo = '       BPE'"
                       " AND Serie = '    1' AND Bilhete = ? FOR UPDATE"),
          m_verifica(m, "CALL Proc_VerificarPoltrona(?, 'Z02', '00100', ?, '10:00', 'Ida', '0001', '0002', ?, 0, ?,"
                        " NULL)"),
          m_ordem(m, "SELECT MAX(IF(TRIM(cOrdem) REGEXP '^[0-9]+$', CAST(TRIM(cOrdem) AS UNSIGNED), 0))"
                     " FROM RoDaz.MZVDA63 WHERE cCodigo = '00001' AND cMod = '       BPE' AND cSerie = '    1'"
                     " AND cBilhet = ?"),
          m_historico(m, "INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)"
                         " VALUES ('00001', '       BPE', '    1', ?, '01', ?)"),
          m_atualizacao(m, Categoria ? "UPDATE RoDaz.MVDQA50 SET CodLin = '00100', Linha = '00100', Sentido = '1',"
                                       " Empresa = '01', HorInic = '10:00', Poltrona = ?, Saida = ?, Viagem = ?,"
                                       " HorPart = ?, Categ = ?, CodEmb = '0001', Desemb = '0002' WHERE Id = ?"
                                     : "UPDATE RoDaz.MVDQA50 SET CodLin = '00100', Linha = '00100', Sentido = '1',"
                                       " Empresa = '01', HorInic = '10:00', Poltrona = ?, Saida = ?, Viagem = ?,"
                                       " HorPart = ?, CodEmb = '0001', Desemb = '0002' WHERE Id = ?")
    {
    }

    struct TLinha {
        std::string Bilhete, Poltrona, Saida;
    };

    // One commit's statements, inside the caller's transaction; false when a seat is refused.
    bool run(const std::vector<TLinha>& linhas)
    {
        std::string data;
        for (const TLinha& l : linhas)
            if (l.Saida != data) {
                data = l.Saida;
                m_trava.runAll({data});
            }
        struct TLida {
            const TLinha* Linha;
            std::string Id, Agencia;
            std::vector<std::string> Local;
        };
        std::vector<TLida> lidas;
        lidas.reserve(linhas.size());
        std::vector<std::string> local;
        data.clear();
        std::string ids;
        for (const TLinha& l : linhas) {
            const std::vector<std::string> r = m_leitura.run({l.Bilhete});
            if (l.Saida != data) {
                data = l.Saida;
                local = m_saida.run({data});
            }
            lidas.push_back({&l, r.at(0), r.at(13), local});
            ids += (ids.empty() ? "" : ",") + r.at(0);
        }
        if (m_poltronas) {
            executar("UPDATE RoDaz.MVDQA50 SET Poltrona = NULL WHERE Id IN (" + ids + ")");
            for (const TLida& x : lidas) {
                m_verifica.runAll({x.Agencia, x.Linha->Saida, x.Linha->Poltrona, x.Id});
                if (!m_mensagem)
                    m_mensagem = std::make_unique<Bare>(m_m, "SELECT Mensagem FROM Proc_VerificarPoltrona");
                if (!m_mensagem->run({}).at(0).empty())
                    return false;
            }
        }
        for (const TLida& x : lidas) {
            benchmark::DoNotOptimize(m_ordem.run({x.Linha->Bilhete}));
            m_historico.run({x.Linha->Bilhete, TextoHistorico});
            const std::string& momento = x.Local.at(0);
            if (m_categoria)
                m_atualizacao.run({x.Linha->Poltrona, x.Linha->Saida, momento.substr(0, 10), momento.substr(11),
                                   x.Local.at(1), x.Id});
            else
                m_atualizacao.run({x.Linha->Poltrona, x.Linha->Saida, momento.substr(0, 10), momento.substr(11), x.Id});
        }
        if (m_emissoes)
            executar("DELETE FROM qbx.bpeagenteemissaovoucher WHERE MVDQA50_Id IN (" + ids + ")");
        return true;
    }

private:
    void executar(const std::string& sql)
    {
        if (mysql_real_query(m_m, sql.data(), (unsigned long)sql.size()) != 0) {
            std::fprintf(stderr, "%s\n", mysql_error(m_m));
            std::abort();
        }
    }
    MYSQL* m_m;
    bool m_categoria, m_poltronas, m_emissoes;
    Bare m_trava, m_saida, m_leitura, m_verifica, m_ordem, m_historico, m_atualizacao;
    std::unique_ptr<Bare> m_mensagem;
};

std::vector<BareGravacao::TLinha> LinhasBare(MYSQL* m, const char* sql)
{
    std::vector<BareGravacao::TLinha> linhas;
    mysql_query(m, sql);
    MYSQL_RES* res = mysql_store_result(m);
    while (MYSQL_ROW row = mysql_fetch_row(res))
        linhas.push_back({row[0], row[1], row[2]});
    mysql_free_result(res);
    return linhas;
}

// The tickets each commit moves, as the lists mark them.
const char* const SqlMarcadas = "SELECT Bilhete, Poltrona, Saida FROM RoDaz.MVDQA50 ORDER BY Saida, Poltrona, Id"
                                " LIMIT 1000";
const char* const SqlMarcadasHorario = "SELECT Bilhete, Poltrona, Saida FROM RoDaz.MVDQA50 WHERE Saida ="
                                       " CURRENT_DATE + INTERVAL 1 DAY AND HorInic = '08:00' ORDER BY Poltrona, Id";

// The bare commit run once and rolled back: what it leaves, or empty when it was refused.
std::string ResultadoBare(const char* marcadas, bool Categoria, bool Poltronas, bool Emissoes)
{
    MYSQL* m = bareConnect("qbx");
    const std::vector<BareGravacao::TLinha> linhas = LinhasBare(m, marcadas);
    std::string r;
    {
        BareGravacao g(m, Categoria, Poltronas, Emissoes);
        mysql_query(m, "START TRANSACTION");
        if (g.run(linhas))
            r = bareResult(m, SqlResultadoGravacao).first;
        mysql_query(m, "ROLLBACK");
    }
    mysql_close(m);
    return r;
}

void BM_Gravacao_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    {
        const std::vector<BareGravacao::TLinha> linhas = LinhasBare(m, SqlMarcadas);
        BareGravacao g(m, true, true, false);
        for (auto _ : state) {
            mysql_query(m, "START TRANSACTION");
            if (!g.run(linhas))
                state.SkipWithError("a seat was refused");
            mysql_query(m, "ROLLBACK");
        }
    }
    mysql_close(m);
}

// The bulk transfer of tomorrow's 08:00 departure to its 10:00 one, every ticket marked.
std::unique_ptr<TTransferenciaViagem> TransferenciaHorario()
{
    auto t = std::make_unique<TTransferenciaViagem>(*DM);
    t->Opcoes = {
        .DataUnica = true, .GravarCategoria = false, .VerificarPoltronaVenda = false, .ExcluirEmissaoPendente = true};
    t->Origem = {QStringLiteral("00100"), QStringLiteral("Ida"), Dia(1), Dia(1), TDateTime::fromTime(8, 0)};
    t->Destino = {QStringLiteral("00100"), QStringLiteral("Ida"), Dia(1), Dia(1), TDateTime::fromTime(10, 0)};
    t->ValidarHorarioOrigem();
    t->ValidarHorarioDestino();
    t->CarregarPassagensOrigem();
    t->Marcar(true);
    t->CarregarSeccionamentosDestino();
    t->CarregarPassagensDestino();
    return t;
}

void BM_GravacaoHorario_Sistema(benchmark::State& state)
{
    const auto t = TransferenciaHorario();
    if (t->cdsPasDestino().RecordCount() != PorViagem)
        state.SkipWithError("the confirmation list is not the departure's tickets");
    for (auto _ : state) {
        DM->Connection.StartTransaction();
        if (!t->GravarTransferencia().isEmpty())
            state.SkipWithError("a ticket was not found");
        DM->Connection.Rollback();
    }
}

void BM_GravacaoHorario_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    {
        const std::vector<BareGravacao::TLinha> linhas = LinhasBare(m, SqlMarcadasHorario);
        BareGravacao g(m, false, false, true);
        for (auto _ : state) {
            mysql_query(m, "START TRANSACTION");
            if (!g.run(linhas))
                state.SkipWithError("a seat was refused");
            mysql_query(m, "ROLLBACK");
        }
    }
    mysql_close(m);
}

void BM_Poltronas_Sistema(benchmark::State& state)
{
    const auto t = Transferencia();
    if (Listas(*t) != Passagens)
        state.SkipWithError("not every ticket listed");
    Respostas respostas;
    for (auto _ : state)
        if (!t->VerificarPoltronas(false, respostas))
            state.SkipWithError("the seat check stopped");
}

// A seat of a travel date held by two tickets whose stretches overlap.
const char* const SqlPoltronas = R"(
    SELECT A.Id, B.Id
      FROM RoDaz.MVDQA50 A
      JOIN RoDaz.MVDQA50 B ON B.Saida = A.Saida AND B.Poltrona = A.Poltrona AND B.Id <> A.Id
       AND B.TipoBilh = A.TipoBilh AND B.CodEmb < A.Desemb AND A.CodEmb < B.Desemb
     WHERE A.CodLin = '00100' AND A.HorInic = '08:00' AND B.CodLin = '00100' AND B.HorInic = '08:00')";

void BM_Poltronas_Bare(benchmark::State& state)
{
    benchBareFetch(state, SqlPoltronas);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    prepararDados();
    TDM dm;
    conectarModuloBench(dm);
    TKySession& s = GetSession();
    s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
    s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
    s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("ORIGEM"));
    s.SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZ"));
    s.SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("ZZ Operador"));
    s.SetAsString(QStringLiteral("Funcionario_CodigoZVD"), QStringLiteral("Z02"));
    {
        // The measured commit goes through and moves the tickets before anything is timed.
        const auto medida = Transferencia();
        std::string programa;
        if (!conferirGravacao(DM->Connection, "commit", [&medida, &programa]() -> std::string {
                const int n = Listas(*medida, Gravadas);
                const QStringList avisos = medida->GravarTransferencia();
                const int movidas =
                    KyScalar(DM->Connection,
                             QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE HorInic = '10:00'"))
                        .toInt();
                const int historicos =
                    KyScalar(DM->Connection, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63")).toInt();
                programa = KyScalar(DM->Connection, QString::fromLatin1(SqlResultadoGravacao)).toString().toStdString();
                if (n == Gravadas && avisos.isEmpty() && movidas == Gravadas && historicos == Gravadas)
                    return {};
                return QStringLiteral("listed %1, moved %2 with %3 histories")
                    .arg(n)
                    .arg(movidas)
                    .arg(historicos)
                    .toStdString();
            }))
            return 1;
        // Once the program's locks are gone, the bare statements must leave the same rows.
        const std::string bare = ResultadoBare(SqlMarcadas, true, true, false);
        if (programa != bare) {
            std::fprintf(stderr, "the commit left %s, the bare statements %s\n", programa.c_str(), bare.c_str());
            return 1;
        }
    }

    {
        // The bulk commit moves the departure's tickets and drops their emissions.
        const auto t = TransferenciaHorario();
        DM->Connection.StartTransaction();
        t->GravarTransferencia();
        const int movidas = KyScalar(DM->Connection,
                                     QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE"
                                                    " HorInic = '10:00' AND Saida = :D"),
                                     {{"D", Dia(1), ftDate}})
                                .toInt();
        const int emissoes =
            KyScalar(DM->Connection, QStringLiteral("SELECT COUNT(*) FROM qbx.bpeagenteemissaovoucher")).toInt();
        const std::string programa =
            KyScalar(DM->Connection, QString::fromLatin1(SqlResultadoGravacao)).toString().toStdString();
        DM->Connection.Rollback();
        const std::string bare = ResultadoBare(SqlMarcadasHorario, false, false, true);
        if (movidas != PorViagem || emissoes != Passagens - PorViagem || programa != bare) {
            std::fprintf(stderr,
                         "the bulk commit moved %d tickets and left %d emissions, %s where the bare statements"
                         " left %s\n",
                         movidas, emissoes, programa.c_str(), bare.c_str());
            return 1;
        }
    }

    {
        // Both sides of the lists read the same tickets, first ticket first, with the same seat
        // map; the same destination stops and tickets.
        const auto t = Transferencia();
        Listas(*t);
        MYSQL* m = bareConnect("qbx");
        const BareResult bare = bareResult(m, SqlListas);
        const BareResult paradas = bareResult(m, SqlParadasDestino);
        const BareResult destino = bareResult(m, SqlPassagensDestino);
        std::string mapa;
        if (mysql_query(m, SqlListas) == 0) {
            MYSQL_RES* r = mysql_store_result(m);
            if (MYSQL_ROW row = mysql_fetch_row(r))
                mapa = row[22] ? row[22] : "";
            mysql_free_result(r);
        }
        mysql_close(m);
        TKyClientDataSet& o = t->cdsPasOrigem();
        o.First();
        const int origem = o.RecordCount();
        const std::string bilhete = o.FieldByName("Bilhete").AsString().toStdString();
        const std::string poltronas = o.FieldByName("QtdPoltronas").AsString().toStdString();
        if (bare.rows != origem || bare.first != bilhete || mapa != poltronas
            || paradas.rows != t->cdsSeccDestino().RecordCount() || destino.rows != 0
            || t->cdsPasDestino().RecordCount() != Passagens) {
            std::fprintf(stderr,
                         "the bare lists read %lld tickets (first %s, map %s) and %lld stops, the program %d (first"
                         " %s, map %s) and %d stops\n",
                         bare.rows, bare.first.c_str(), mapa.c_str(), paradas.rows, origem, bilhete.c_str(),
                         poltronas.c_str(), t->cdsSeccDestino().RecordCount());
            return 1;
        }
    }

    const BenchPair pares[] = {
        {"BM_Listas_Sistema", BM_Listas_Sistema, "BM_Listas_Bare", BM_Listas_Bare,
         "Transfer lists of 3,007 tickets over 31 days: %.2f ms, %.2fx the bare SELECTs of the same tickets, seat"
         " maps, stops and destination tickets (goal: within 2x)\n"},
        {"BM_Gravacao_Sistema", BM_Gravacao_Sistema, "BM_Gravacao_Bare", BM_Gravacao_Bare,
         "Transfer commit of 1,000 tickets in one transaction: %.2f ms, %.2fx the bare statements doing the same"
         " (goal: within 3x)\n"},
        {"BM_GravacaoHorario_Sistema", BM_GravacaoHorario_Sistema, "BM_GravacaoHorario_Bare", BM_GravacaoHorario_Bare,
         "Bulk transfer commit of one departure's 97 tickets with their BP-e emissions: %.2f ms, %.2fx the bare"
         " statements doing the same (goal: within 3x)\n"},
        {"BM_Poltronas_Sistema", BM_Poltronas_Sistema, "BM_Poltronas_Bare", BM_Poltronas_Bare,
         "Seat check of 3,007 confirmation rows: %.2f ms, %.2fx a bare self-join over the same rows"
         " (goal: under 200 ms)\n"},
    };
    runPairs(pares);
    KyTestDb::shutdown();
    return 0;
}
