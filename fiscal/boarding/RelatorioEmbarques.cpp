/*
 * Counts the tickets of each departure and boarding stop in a date range, sets them against the
 * boardings recorded there, and offers the result as detail rows and as a summary.
 * CarregarEmbarques runs the query and, in a single pass, fills the details while adding each row
 * to two running sums, one for the person and one for the line and time. The two kinds of sum
 * share one summary dataset and are told apart by which text columns are null. ResumoEmbarques
 * later separates them into a view by person or by line, and DetalhesDoResumo goes from a summary
 * row back to its details. Both return filtered copies, so the loaded datasets can serve further
 * views.
 */
#include "RelatorioEmbarques.h"

#include "KyDBClient.h"
#include "KyQuery.h"

#include <QHash>

// Percentage of boarded tickets after those in NaoEmbarcado are taken out of the base. With 30
// boarded, 50 tickets and 10 in NaoEmbarcado, it is 30 / (50 - 10) * 100 = 75. Since
// CarregarEmbarques puts only opened boardings' absentees in NaoEmbarcado, tickets of unopened
// boardings stay in the base and lower the figure.
double EfetividadeEmbarque(int Embarcado, int TotalBilhetes, int NaoEmbarcado)
{
    // An empty base gives 0 instead of a division by zero.
    if (Embarcado == 0 || TotalBilhetes - NaoEmbarcado == 0)
        return 0;
    // The casts keep the fraction, which integer division would cut to 0 for 30 / 40. The result
    // is already on the scale of 100.
    return double(Embarcado) / double(TotalBilhetes - NaoEmbarcado) * 100.0;
}

namespace relEmbarques {

// The detail columns in the order of their values. A detail row carries no names, so this order
// must match the field list given to Detalhes->Criar; a column added or moved here has to change
// there too.
const char* const kDetalhes[] = {"Seccionamento_Nome",
                                 "Embarque_Tipo",
                                 "Embarque_DataHoraAbertura",
                                 "Embarque_DataHoraFechamento",
                                 "UsuarioAberturaCodigo",
                                 "MotoristaChegada",
                                 "Embarque_UsuarioAbertura",
                                 "Embarque_UsuarioFechamento",
                                 "Viagem_Id",
                                 "Linha_Id",
                                 "Linha_Codigo",
                                 "Linha_Descricao",
                                 "Horario_Id",
                                 "Horario_HoraSaida",
                                 "Horario_Sentido",
                                 "Viagem_DataSaida",
                                 "Viagem_HoraSaida",
                                 "QtdPassagem",
                                 "QtdEmbarqueNaoAbertoAPP",
                                 "QtdPassagemNaoEmbarcada",
                                 "QtdEmbarque",
                                 "QtdNaoEmbarque"};

// One summary row in the making. A person's row fills Tipo, UsuarioAbriu and UsuarioCodigo; a
// line's row fills Linha_Codigo, Horario and LinhaNome. The texts left empty become nulls, by
// which ResumoEmbarques tells the two kinds apart.
struct TSoma {
    QString Linha_Codigo, Horario, LinhaNome, Tipo, UsuarioAbriu, UsuarioCodigo;
    int NaoAbriu = 0, Embarcado = 0, NaoEmbarcado = 0, Total = 0;
    // 1 on the two total rows and 0 on the others; it reaches the summary as the hidden column
    // quebra.
    int Quebra = 0;
    // Used both for adding detail rows to a person or line and for adding those sums to the
    // totals, so the argument order has to be the same in each call.
    void Somar(int naoAbriu, int embarcado, int naoEmbarcado, int total)
    {
        NaoAbriu += naoAbriu;
        Embarcado += embarcado;
        NaoEmbarcado += naoEmbarcado;
        Total += total;
    }
};

} // namespace relEmbarques

// Tickets whose departure has no confirmed trip, or whose stop is not an active one of that trip,
// drop out through the inner joins. The driver of a stop is the one arriving there: the stretch
// must begin before the stop and end at it or later. With stretches 0 to 120 and 120 to 300, the
// stop at 120 takes the first driver, the stop at 180 the second, and the stop at 0 none. Where
// the opener has no employee code, the code falls back to this driver's, so unopened boardings are
// counted under the driver.
TResultadoEmbarques CarregarEmbarques(SqlConnection& Conexao, const TParametrosEmbarques& P)
{
    using namespace relEmbarques;
    // BETWEEN includes both ends, so equal dates give that one day.
    SqlBinds binds{{"DataInicial", P.DataInicial.toQDate().toString(QStringLiteral("yyyy-MM-dd"))},
                   {"DataFinal", P.DataFinal.toQDate().toString(QStringLiteral("yyyy-MM-dd"))}};
    // The conditions hold only fixed text, with the values bound apart. They replace %1 inside the
    // grouped subquery, so they restrict the tickets before these are counted. A literal percent
    // sign followed by a digit elsewhere in the SQL would be taken by arg as a placeholder.
    QString filtros;
    if (!P.Linha_Codigo.isEmpty()) {
        filtros += QStringLiteral(" AND Passagem.CodLin = :Linha");
        binds.push_back({"Linha", P.Linha_Codigo});
    }
    if (!P.Horario.isNullOrUnassigned()) {
        filtros += QStringLiteral(" AND Passagem.HorInic = :Horario");
        binds.push_back({"Horario", P.Horario, ftTime});
    }
    // Another value adds no condition and keeps both directions. The query reads '1' as Ida and
    // the rest as Volta, comparing text, hence the bind as a string.
    if (P.Sentido == 1 || P.Sentido == 2) {
        filtros += QStringLiteral(" AND Passagem.Sentido = :Sentido");
        binds.push_back({"Sentido", QString::number(P.Sentido)});
    }
    // The tickets of each departure and boarding stop counted once, grouped; each stop of the
    // departure's confirmed trip meets its count, its boarding record and the record's boarded tickets.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT CONCAT(Secao.Codigo, ' - ', UPPER(Secao.Nome)) AS Seccionamento_Nome,
               COALESCE(Embarque.Tipo, 'Aplicativo') AS Embarque_Tipo,
               Embarque.DataHoraAbertura AS Embarque_DataHoraAbertura,
               Embarque.DataHoraFechamento AS Embarque_DataHoraFechamento,
               COALESCE(FuncAbriu.Codigo, FuncMotorista.Codigo) AS UsuarioAberturaCodigo,
               Motorista.Nome AS MotoristaChegada,
               IF(Abriu.IdUser IS NOT NULL, CONCAT(COALESCE(FuncAbriu.Codigo, ''), ' - ', Abriu.Nome),
                  CONCAT(COALESCE(FuncMotorista.Codigo, ''), ' - ', COALESCE(Motorista.Nome, ''))) AS Embarque_UsuarioAbertura,
               IF(Fechou.IdUser IS NULL, NULL, CONCAT(COALESCE(FuncFechou.Codigo, ''), ' - ', Fechou.Nome))
                   AS Embarque_UsuarioFechamento,
               Viagem.Id AS Viagem_Id, Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo,
               Func_LinhaDescricao(Linha.Codigo) AS Linha_Descricao,
               Horario.Id AS Horario_Id, Horario.HoraSaida AS Horario_HoraSaida,
               IF(Contagem.Sentido = '1', 'Ida', 'Volta') AS Horario_Sentido,
               Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS Viagem_HoraSaida,
               Contagem.Qtd AS QtdPassagem,
               Embarque.DataHoraAbertura IS NULL AS NaoAberto,
               COALESCE(Embarcados.Qtd, 0) AS QtdEmbarque
          FROM (SELECT Passagem.CodLin, Passagem.Sentido, Passagem.Saida, Passagem.HorInic, Passagem.CodEmb,
                       COUNT(*) AS Qtd
                  FROM RoDaz.MVDQA50 AS Passagem
                 WHERE Passagem.Saida BETWEEN :DataInicial AND :DataFinal
                   AND Passagem.SitBilh = 'N' AND Passagem.Viagem IS NOT NULL
                   AND Passagem.Poltrona IS NOT NULL AND Passagem.Poltrona <> ''
                   AND TRIM(Passagem.Modelo) <> 'RESERVA' AND COALESCE(Passagem.TipoBilh, '') <> '04'%1
                 GROUP BY Passagem.CodLin, Passagem.Sentido, Passagem.Saida, Passagem.HorInic, Passagem.CodEmb)
               AS Contagem
          JOIN qbx.Linha AS Linha ON Linha.Codigo = Contagem.CodLin
          JOIN qbx.PessoaEmpresa AS Empresa ON Empresa.Pessoa_Id = Linha.Pessoa_Id
          JOIN qbx.Horario AS Horario ON Horario.Linha_Id = Linha.Id
               AND Horario.Sentido = IF(Contagem.Sentido = '1', 'Ida', 'Volta')
          JOIN qbx.Viagem AS Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = Contagem.Saida
               AND Viagem.HoraSaida = Contagem.HorInic AND Viagem.Confirmado = 1
          JOIN qbx.ViagemItem AS Parada ON Parada.Viagem_Id = Viagem.Id AND Parada.Ativa = 1
          JOIN qbx.ComplementoRota AS Ponto ON Ponto.Id = Parada.ComplementoRota_Id
          JOIN qbx.Seccionamento AS Secao ON Secao.Id = Ponto.Seccionamento_Id AND Secao.Codigo = Contagem.CodEmb
          LEFT JOIN qbx.Pessoa AS Motorista ON Motorista.Id = (
                    SELECT Escala.Pessoa_Id_Motorista
                      FROM qbx.ViagemMotorista AS Escala
                      JOIN qbx.ViagemItem AS De ON De.Id = Escala.ViagemItem_Id_Origem
                      JOIN qbx.ViagemItem AS Ate ON Ate.Id = Escala.ViagemItem_Id_Destino
                     WHERE De.Viagem_Id = Viagem.Id AND De.TempoTotal < Parada.TempoTotal
                       AND Ate.TempoTotal >= Parada.TempoTotal
                     ORDER BY De.TempoTotal, Ate.TempoTotal, Escala.Id
                     LIMIT 1)
          LEFT JOIN qbx.PessoaFuncionario AS FuncMotorista ON FuncMotorista.Id = (
                    SELECT MIN(F.Id) FROM qbx.PessoaFuncionario AS F WHERE F.Pessoa_Id = Motorista.Id)
          LEFT JOIN qbx.Embarque AS Embarque ON Embarque.Id = (
                    SELECT MIN(E.Id) FROM qbx.Embarque AS E WHERE E.Viagem_Id = Viagem.Id AND E.agencia_id = Secao.Id)
          LEFT JOIN (SELECT Item.embarque_id, COUNT(*) AS Qtd FROM qbx.embarqueitem AS Item GROUP BY Item.embarque_id)
               AS Embarcados ON Embarcados.embarque_id = Embarque.Id
          LEFT JOIN qbx.Usuarios AS Abriu ON Abriu.IdUser = Embarque.UsuarioAbertura_Id
          LEFT JOIN qbx.PessoaFuncionario AS FuncAbriu ON FuncAbriu.Id = (
                    SELECT MIN(F.Id) FROM qbx.PessoaFuncionario AS F WHERE F.Pessoa_Id = Abriu.Pessoa_Id_Funcionario)
          LEFT JOIN qbx.Usuarios AS Fechou ON Fechou.IdUser = Embarque.UsuarioFechamento_Id
          LEFT JOIN qbx.PessoaFuncionario AS FuncFechou ON FuncFechou.Id = (
                    SELECT MIN(F.Id) FROM qbx.PessoaFuncionario AS F WHERE F.Pessoa_Id = Fechou.Pessoa_Id_Funcionario)
         ORDER BY Viagem.Id, Parada.TempoTotal, Parada.Id)")
                             .arg(filtros),
                         binds);
    std::vector<std::vector<Variant>> detalhes;
    std::vector<TSoma> somas;
    // Keys to positions in somas. Positions stay valid when the vector grows, while pointers or
    // references to its elements would not.
    QHash<QString, std::size_t> pessoas, linhas;
    // The MIN(Id) and LIMIT 1 lookups of the query keep several employee records, boardings or
    // drivers from multiplying a stop's row, which would add its tickets to the sums more than
    // once.
    for (q->First(); !q->Eof(); q->Next()) {
        const int qtd = q->FieldByName("QtdPassagem").AsInteger();
        // True both when the stop has no boarding record, since the left join then yields nulls,
        // and when the record has no opening time.
        const bool naoAberto = q->FieldByName("NaoAberto").AsInteger() == 1;
        const int embarcados = q->FieldByName("QtdEmbarque").AsInteger();
        // Tickets that did not board go to one of two columns. With 40 tickets, an unopened
        // boarding gives 40 here and 0 in naoEmbarque; an opened one with 30 boarded gives 0 here
        // and 10 there.
        const int naoEmbarcada = naoAberto ? qtd : 0;
        const int naoEmbarque = naoAberto ? 0 : qtd - embarcados;
        std::vector<Variant> l;
        // The three names handled first are not columns of the query and come from the values
        // worked out above; the others are read from it by name.
        for (const char* c : kDetalhes) {
            const QString nome = QLatin1String(c);
            if (nome == QLatin1String("QtdEmbarqueNaoAbertoAPP"))
                l.push_back(naoAberto ? 1 : 0);
            else if (nome == QLatin1String("QtdPassagemNaoEmbarcada"))
                l.push_back(naoEmbarcada);
            else if (nome == QLatin1String("QtdNaoEmbarque"))
                l.push_back(naoEmbarque);
            else
                l.push_back(q->FieldByName(nome).Value());
        }
        detalhes.push_back(std::move(l));
        const QString codigo = q->FieldByName("UsuarioAberturaCodigo").AsString();
        // Codes differing only in case share a row. Rows without a code share the empty key, and
        // so a single sum.
        const QString chavePessoa = codigo.toUpper();
        auto p = pessoas.constFind(chavePessoa);
        if (p == pessoas.constEnd()) {
            // The size before push_back is the position the new element will get, so the insertion
            // has to come first.
            p = pessoas.insert(chavePessoa, somas.size());
            somas.push_back({});
        }
        // This reference is good only until the push_back for the line below, which may move the
        // vector's elements. Work on the person must be finished before that.
        TSoma& pessoa = somas[*p];
        // The texts are rewritten at each row, so the sum ends up showing those of its last one.
        pessoa.UsuarioAbriu = q->FieldByName("Embarque_UsuarioAbertura").AsString();
        pessoa.Tipo = q->FieldByName("Embarque_Tipo").AsString();
        pessoa.UsuarioCodigo = codigo;
        pessoa.Somar(naoEmbarcada, embarcados, naoEmbarque, qtd);
        const QString horario =
            q->FieldByName("Horario_HoraSaida").AsDateTime().toQTime().toString(QStringLiteral("HH:mm"));
        // The separator keeps code and time apart, as in A12|08:00. The time is cut to minutes,
        // and DetalhesDoResumo must format it alike to find the rows again.
        const QString chaveLinha = q->FieldByName("Linha_Codigo").AsString().toUpper() + QLatin1Char('|') + horario;
        auto li = linhas.constFind(chaveLinha);
        if (li == linhas.constEnd()) {
            li = linhas.insert(chaveLinha, somas.size());
            somas.push_back({});
        }
        TSoma& linha = somas[*li];
        linha.Linha_Codigo = q->FieldByName("Linha_Codigo").AsString();
        linha.Horario = horario;
        linha.LinhaNome = q->FieldByName("Linha_Descricao").AsString();
        linha.Somar(naoEmbarcada, embarcados, naoEmbarque, qtd);
    }
    TSoma totalPessoas, totalLinhas;
    // The word goes in the column that ResumoEmbarques tests for each view, so each total stays
    // with its own kind of row.
    totalPessoas.UsuarioAbriu = QStringLiteral("Total");
    totalLinhas.LinhaNome = QStringLiteral("Total");
    totalPessoas.Quebra = totalLinhas.Quebra = 1;
    // A person's sum never sets LinhaNome, so an empty one goes to the person total. Each detail
    // row was added once to a person and once to a line; a single total would count it twice.
    for (const TSoma& s : somas)
        (s.LinhaNome.isEmpty() ? totalPessoas : totalLinhas).Somar(s.NaoAbriu, s.Embarcado, s.NaoEmbarcado, s.Total);
    // Without rows there are no totals either, and both datasets come out empty. The totals are
    // appended only after the loop above, which would otherwise add them in as well.
    if (!somas.empty()) {
        somas.push_back(totalPessoas);
        somas.push_back(totalLinhas);
    }
    std::vector<std::vector<Variant>> resumo;
    // Empty text must become null here, because ResumoEmbarques chooses its rows with IsNull.
    const auto texto = [](const QString& s) { return s.isEmpty() ? Variant::null() : Variant(s); };
    // The percentage of a total is worked out from its sums, not averaged: 10 of 10 and 10 of 30
    // give 20 of 40, that is 50, where the mean of 100 and 33.3 would be 66.7. The values follow
    // the order of the fields in Resumo->Criar.
    for (const TSoma& s : somas)
        resumo.push_back({texto(s.Linha_Codigo), texto(s.Horario), texto(s.LinhaNome), texto(s.Tipo),
                          texto(s.UsuarioAbriu), texto(s.UsuarioCodigo), s.NaoAbriu, s.Embarcado, s.NaoEmbarcado,
                          s.Total, EfetividadeEmbarque(s.Embarcado, s.Total, s.NaoEmbarcado), s.Quebra});

    TResultadoEmbarques r;
    r.Detalhes = std::make_unique<TKyClientDataSet>();
    r.Detalhes->Criar(
        {{.Nome = "Seccionamento_Nome", .Tipo = ftString, .Tamanho = 120, .Rotulo = "Seccionamento", .Largura = 25},
         {.Nome = "Embarque_Tipo", .Tipo = ftString, .Tamanho = 20, .Rotulo = "Tipo", .Largura = 10},
         {.Nome = "Embarque_DataHoraAbertura", .Tipo = ftDateTime, .Rotulo = "Data/Hora Abertura", .Largura = 18},
         {.Nome = "Embarque_DataHoraFechamento", .Tipo = ftDateTime, .Rotulo = "Data/Hora Fechamento", .Largura = 18},
         {.Nome = "UsuarioAberturaCodigo", .Tipo = ftString, .Tamanho = 10, .Opcoes = coOculto},
         {.Nome = "MotoristaChegada", .Tipo = ftString, .Tamanho = 100, .Opcoes = coOculto},
         {.Nome = "Embarque_UsuarioAbertura",
          .Tipo = ftString,
          .Tamanho = 120,
          .Rotulo = "Usuário Abriu",
          .Largura = 55},
         {.Nome = "Embarque_UsuarioFechamento",
          .Tipo = ftString,
          .Tamanho = 120,
          .Rotulo = "Usuário Fechou",
          .Largura = 55},
         {.Nome = "Viagem_Id", .Tipo = ftInteger, .Opcoes = coOculto},
         {.Nome = "Linha_Id", .Tipo = ftInteger, .Opcoes = coOculto},
         {.Nome = "Linha_Codigo", .Tipo = ftString, .Tamanho = 10, .Opcoes = coOculto},
         {.Nome = "Linha_Descricao", .Tipo = ftString, .Tamanho = 220, .Opcoes = coOculto},
         {.Nome = "Horario_Id", .Tipo = ftInteger, .Opcoes = coOculto},
         {.Nome = "Horario_HoraSaida", .Tipo = ftTime, .Opcoes = coOculto},
         {.Nome = "Horario_Sentido", .Tipo = ftString, .Tamanho = 5, .Opcoes = coOculto},
         {.Nome = "Viagem_DataSaida", .Tipo = ftDate, .Opcoes = coOculto},
         {.Nome = "Viagem_HoraSaida", .Tipo = ftTime, .Opcoes = coOculto},
         {.Nome = "QtdPassagem", .Tipo = ftInteger, .Opcoes = coOculto},
         {.Nome = "QtdEmbarqueNaoAbertoAPP", .Tipo = ftInteger, .Opcoes = coOculto},
         {.Nome = "QtdPassagemNaoEmbarcada", .Tipo = ftInteger, .Rotulo = "Não Abriu Embarque", .Largura = 12},
         {.Nome = "QtdEmbarque", .Tipo = ftInteger, .Rotulo = "Embarcado", .Largura = 12},
         {.Nome = "QtdNaoEmbarque", .Tipo = ftInteger, .Rotulo = "Não Embarcado", .Largura = 12}},
        std::move(detalhes));
    // The formats can be set only once Criar has made the fields. In them mm is the month and nn
    // the minutes.
    for (const char* c : {"Embarque_DataHoraAbertura", "Embarque_DataHoraFechamento"})
        r.Detalhes->FieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    r.Resumo = std::make_unique<TKyClientDataSet>();
    r.Resumo->Criar(
        {{.Nome = "Linha_Codigo", .Tipo = ftString, .Tamanho = 8, .Rotulo = "Código", .Largura = 6},
         {.Nome = "horario", .Tipo = ftString, .Tamanho = 10, .Rotulo = "Horário", .Largura = 8},
         {.Nome = "LinhaNome", .Tipo = ftString, .Tamanho = 60, .Rotulo = "Linha", .Largura = 35},
         {.Nome = "Tipo", .Tipo = ftString, .Tamanho = 20, .Rotulo = "Tipo", .Largura = 10},
         {.Nome = "UsuarioAbriu", .Tipo = ftString, .Tamanho = 55, .Rotulo = "Usuário Abriu", .Largura = 55},
         {.Nome = "UsuarioCodigo", .Tipo = ftString, .Tamanho = 10, .Opcoes = coOculto},
         {.Nome = "naoAbriuEmbarque", .Tipo = ftInteger, .Rotulo = "Não Abriu Embarque", .Largura = 14},
         {.Nome = "embarcado", .Tipo = ftInteger, .Rotulo = "Embarcado", .Largura = 10},
         {.Nome = "naoEmbarcado", .Tipo = ftInteger, .Rotulo = "Não Embarcado", .Largura = 12},
         {.Nome = "totalBilhetes", .Tipo = ftInteger, .Rotulo = "Total Bilhetes", .Largura = 12},
         {.Nome = "Efetividade", .Tipo = ftFloat, .Rotulo = "Total Percentual", .Largura = 12},
         {.Nome = "quebra", .Tipo = ftInteger, .Opcoes = coOculto}},
        std::move(resumo));
    r.Resumo->FieldByName(QStringLiteral("Efetividade")).setDisplayFormat(QStringLiteral("0.00%"));
    return r;
}

namespace relEmbarques {

// A copy of the rows that pass.
std::unique_ptr<TKyClientDataSet> filtrar(TKyClientDataSet& Origem, const std::function<bool(const DataSet&)>& Fica)
{
    // The copy takes all the rows first and then loses those that fail, so the source keeps its
    // own. The caller owns the copy.
    auto r = std::make_unique<TKyClientDataSet>();
    r->LoadFromDataSet(Origem);
    r->First();
    while (!r->Eof()) {
        // Delete leaves the cursor on the following row, so Next is called only for a row that
        // stays; calling it after a deletion too would skip a row untested.
        if (Fica(*r))
            r->Next();
        else
            r->Delete();
    }
    // Labels, widths, formats and visibility are carried over by position, which works because the
    // copy has the fields of its source in the same order. Hidden columns therefore stay hidden in
    // the copy.
    for (int i = 0; i < Origem.FieldCount(); ++i) {
        const Field& de = Origem.FieldAt(i);
        Field& para = r->FieldAt(i);
        para.setDisplayLabel(de.DisplayLabel());
        para.setDisplayWidth(de.DisplayWidth());
        para.setDisplayFormat(de.DisplayFormat());
        para.setVisible(de.Visible());
    }
    r->First();
    return r;
}

} // namespace relEmbarques

// The summary for one view: rows with UsuarioAbriu for the view by person, rows with LinhaNome for
// the view by line. The matching total passes the same test and, being last of its kind, ends the
// view.
std::unique_ptr<TKyClientDataSet> ResumoEmbarques(TKyClientDataSet& Resumo, bool PorMotorista)
{
    auto r = relEmbarques::filtrar(Resumo, [PorMotorista](const DataSet& d) {
        return !d.FieldByName(PorMotorista ? QStringLiteral("UsuarioAbriu") : QStringLiteral("LinhaNome")).IsNull();
    });
    // Columns that the chosen kind of row leaves null. They are hidden, not removed, so
    // DetalhesDoResumo can still read them by name from a row of the view.
    static const char* const porMotorista[] = {"Linha_Codigo", "horario", "LinhaNome"};
    static const char* const porLinha[] = {"Tipo", "UsuarioAbriu"};
    if (PorMotorista)
        for (const char* c : porMotorista)
            r->FieldByName(QLatin1String(c)).setVisible(false);
    else
        for (const char* c : porLinha)
            r->FieldByName(QLatin1String(c)).setVisible(false);
    return r;
}

// The details behind the current row of Linha. PorMotorista must be the value the view was made
// with, since it decides which columns of that row hold something to compare. The person's total
// matches nothing, as no opener's name is just Total.
std::unique_ptr<TKyClientDataSet> DetalhesDoResumo(TKyClientDataSet& Detalhes, const TKyClientDataSet& Linha,
                                                   bool PorMotorista)
{
    const QString usuario = Linha.FieldByName(QStringLiteral("UsuarioAbriu")).AsString();
    const QString codigo = Linha.FieldByName(QStringLiteral("Linha_Codigo")).AsString();
    const QString horario = Linha.FieldByName(QStringLiteral("horario")).AsString();
    // Capturing by reference is enough, because filtrar has finished with the function when it
    // returns.
    return relEmbarques::filtrar(Detalhes, [&](const DataSet& d) {
        if (PorMotorista)
            return d.FieldByName(QStringLiteral("Embarque_UsuarioAbertura")).AsString() == usuario;
        // The code is compared without regard to case and the time as HH:mm, like the key under
        // which the line was summed. A stricter comparison would leave out details that the
        // summary row includes.
        return d.FieldByName(QStringLiteral("Linha_Codigo")).AsString().compare(codigo, Qt::CaseInsensitive) == 0
               && d.FieldByName(QStringLiteral("Horario_HoraSaida"))
                          .AsDateTime()
                          .toQTime()
                          .toString(QStringLiteral("HH:mm"))
                      == horario;
    });
}
