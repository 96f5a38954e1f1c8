#include "EstatisticaCarroTransito.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDateTime.h"
#include "KyQuery.h"
#include "XlsWriter.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace estatisticaTransito {

Variant TextoFiltroEstat(const QString& s)
{
    return s.trimmed().isEmpty() ? Variant::null() : Variant(s.trimmed());
}

Variant DataFiltroEstat(const Variant& v)
{
    return v.isNullOrUnassigned() ? Variant::null()
                                  : Variant(v.toDateTime().toQDate().toString(QStringLiteral("yyyy-MM-dd")));
}

// The vehicle of the trip's latest assignment that was not cancelled at a stop before ({op} "<")
// or at or before ("<=") this one, as {coluna} gives it.
QString SqlVeiculo(const char* op, const char* coluna)
{
    return QStringLiteral(R"((SELECT %2
                  FROM ViagemVeiculo AS VV
                  JOIN ViagemItem AS VVI ON VVI.Id = VV.ViagemItem_Id
                  JOIN Veiculo AS VV_V ON VV_V.Id = VV.Veiculo_Id
                  LEFT JOIN Pessoa AS VV_E ON VV_E.Id = VV_V.Pessoa_Id_Empresa
                 WHERE VVI.Viagem_Id = Viagem.Id AND VVI.TempoTotal %1 ViagemItem.TempoTotal
                   AND NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = VV.Id)
                 ORDER BY VVI.TempoTotal DESC, VV.Id DESC LIMIT 1))")
        .arg(QLatin1String(op), QLatin1String(coluna));
}

const char* const kDescricaoVeiculo = "CONCAT(VV_V.Codigo, ' - ', IFNULL(VV_E.NomeUsual, ''))";

bool Contagem(const QString& campo)
{
    return campo == QLatin1String("PassChegada") || campo == QLatin1String("PassDesembarque")
           || campo == QLatin1String("PassEmbarque") || campo == QLatin1String("PassSaida");
}

bool Minutos(const QString& campo)
{
    return campo == QLatin1String("PrevTempoParada") || campo == QLatin1String("TempoParada");
}

// "1.234,56" with a comma, "1234.56" with a point (which would read as a thousands separator).
QString Dinheiro(Currency v, QChar separador)
{
    QString s = v.toFixed(2, separador);
    if (separador != QLatin1Char(','))
        return s;
    const qsizetype inicio = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype i = s.indexOf(separador) - 3; i > inicio; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return s;
}

// The fields of the table: name, type, size, label, width.
struct TCampoEstatistica {
    const char* Nome;
    TFieldType Tipo;
    int Tamanho;
    const char* Rotulo;
    int Largura;
};
const TCampoEstatistica kCampos[] = {
    {"Quebra", ftInteger, 0, nullptr, 0},
    {"Seccionamento", ftString, 30, "Descrição", 30},
    {"PassChegada", ftCurrency, 0, "Chegada", 10},
    {"PassDesembarque", ftCurrency, 0, "Desemb.", 10},
    {"PassEmbarque", ftCurrency, 0, "Emb.", 10},
    {"PassSaida", ftCurrency, 0, "Saída", 10},
    {"Empresa_Codigo", ftString, 6, "Empresa", 6},
    {"Linha_Codigo", ftString, 6, "Linha", 6},
    {"Viagem_Descricao", ftString, 40, "Itinerário", 40},
    {"Viagem_DataHoraSaida", ftDateTime, 0, "Início", 16},
    {"Viagem_VizoViagem", ftString, 10, "N° do vizo", 10},
    {"PrevDataHoraChegada", ftDateTime, 0, "Prev. Chegada", 16},
    {"PrevDataHoraSaida", ftDateTime, 0, "Prev. Saída", 16},
    {"PrevTempoParada", ftInteger, 0, "Prev. Parada", 10},
    {"DataHoraChegada", ftDateTime, 0, "Chegada", 16},
    {"DataHoraSaida", ftDateTime, 0, "Saída", 16},
    {"TempoParada", ftInteger, 0, "Parada", 6},
    {"VeiculoChegada", ftString, 20, "Veículo chegada", 20},
    {"VeiculoSaida", ftString, 20, "Veículo saída", 20},
    {"DataHoraRegistro", ftDateTime, 0, "Registro em", 16},
    {"ReceitaPorKm", ftCurrency, 0, "Receita por km", 10},
    {"Periodo", ftString, 40, nullptr, 0},
};

} // namespace estatisticaTransito

using namespace estatisticaTransito;

std::unique_ptr<TKyZReadOnlyQuery> AbrirEstatisticaCarroTransito(SqlConnection& Conexao,
                                                                 const TParametrosEstatisticaCarroTransito& P)
{
    static const char* const periodos[] = {"CarroTransito.DataChegada", "CarroTransito.DataSaida",
                                           "CarroTransito.DataRegistro"};
    // All inner joins: an entry whose line has no company code or whose schedule has no reference
    // section is not listed.
    const QString juncoes = QStringLiteral(R"(
          JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          JOIN Seccionamento AS Referencia ON Referencia.Id = Horario.Seccionamento_Id_Referencia)");
    // The filtered entries (K) and their trips (V); what is worth once per trip is computed once
    // per trip (VB); the trips' tickets are read once, grouped by boarding and alighting stop (T),
    // and each entry counts its passengers from those groups against the stops' positions on its
    // trip (TT).
    QString sql = QStringLiteral(R"(
        WITH K AS (
        SELECT CarroTransito.Id, ViagemItem.TempoTotal, Viagem.Id AS Viagem_Id,
               Seccionamento.Codigo AS Seccionamento_Codigo, Linha.Codigo AS Linha_Codigo,
               IF(Horario.Sentido = 'Ida', '1', '2') AS Passagem_Sentido, Viagem.DataSaida, Viagem.HoraSaida,
               IFNULL(Viagem.Intermediaria, 0) <> 0 AS Intermediaria
          FROM CarroTransito {juncoes}
         WHERE (:Secc IS NULL OR Seccionamento.Codigo = :Secc)
           AND (:DataInicial IS NULL OR {periodo} >= :DataInicial)
           AND (:DataFinal IS NULL OR {periodo} <= :DataFinal)
           AND (:Linha IS NULL OR Linha.Codigo = :Linha)
           AND (:Sentido IS NULL OR Horario.Sentido = :Sentido)
           AND (:DataSaida IS NULL OR Viagem.DataSaida = :DataSaida)
           AND (:HoraSaida IS NULL OR HOUR(Viagem.HoraSaida) * 60 + MINUTE(Viagem.HoraSaida) = :HoraSaida)
           AND (:Vizo IS NULL OR Viagem.VizoViagem = :Vizo)
           AND (:Tipo IS NULL OR Viagem.Tipo = :Tipo)
           AND (:Intermediaria IS NULL OR (IFNULL(Viagem.Intermediaria, 0) <> 0) = (:Intermediaria <> 0))
           AND (:Veiculo IS NULL OR {codigoChegada} = :Veiculo OR {codigoSaida} = :Veiculo)),
        V AS (SELECT DISTINCT Viagem_Id, Linha_Codigo, Passagem_Sentido, DataSaida, HoraSaida FROM K),
        VB AS (
        SELECT V.Viagem_Id, qbx.Func_ViagemChegadaPadrao(V.Viagem_Id, 0) AS Base,
               qbx.Func_ViagemDescricao(V.Viagem_Id) AS Descricao,
               IF(:Receita = 1, qbx.Func_ViagemKmTotal(V.Viagem_Id), NULL) AS KmTotal
          FROM V
         GROUP BY V.Viagem_Id),
        TT AS (
        SELECT ViagemItem.Viagem_Id, Seccionamento.Codigo, MIN(ViagemItem.TempoTotal) AS TempoTotal
          FROM V
          JOIN ViagemItem ON ViagemItem.Viagem_Id = V.Viagem_Id AND ViagemItem.Ativa = 1
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         GROUP BY ViagemItem.Viagem_Id, Seccionamento.Codigo),
        T AS (
        SELECT V.Viagem_Id, P.CodEmb, P.Desemb,
               SUM(IFNULL(P.TipoBilh, '') <> '04' AND P.Viagem IS NOT NULL AND P.HorPart IS NOT NULL) AS N,
               SUM(IFNULL(P.TipoBilh, '') <> '04' AND P.Viagem IS NOT NULL AND P.HorPart IS NOT NULL
                   AND P.Poltrona IS NOT NULL) AS NP,
               IF(:Receita = 1,
                  SUM(IFNULL(P.Tarifa, 0) + IFNULL(P.Seguro, 0) + IFNULL(P.Pedagio, 0) + IFNULL(P.Balsa, 0)
                      + IFNULL(P.TaxaEmb, 0)
                      - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                                 WHERE DescontoItem.Empresa = P.Codigo AND DescontoItem.Modelo = TRIM(P.Modelo)
                                   AND DescontoItem.Serie = TRIM(P.Serie) AND DescontoItem.Bilhete = P.Bilhete), 0)),
                  NULL) AS Valor
          FROM V
          JOIN RoDaz.MVDQA50 AS P ON P.CodLin = V.Linha_Codigo AND P.Sentido = V.Passagem_Sentido
           AND P.Saida = V.DataSaida AND P.HorInic = V.HoraSaida
         WHERE P.SitBilh = 'N'
         GROUP BY V.Viagem_Id, P.CodEmb, P.Desemb),
        R AS (SELECT Viagem_Id, SUM(Valor) AS Receita FROM T GROUP BY Viagem_Id),
        A AS (
        SELECT K.Id,
               IFNULL(SUM(IF(E.TempoTotal < K.TempoTotal AND D.TempoTotal >= K.TempoTotal, T.NP, 0)), 0) AS Chegada,
               IFNULL(SUM(IF(T.Desemb = K.Seccionamento_Codigo, T.N, 0)), 0) AS Desembarque,
               IFNULL(SUM(IF(T.CodEmb = K.Seccionamento_Codigo, T.N, 0)), 0) AS Embarque
          FROM K
          LEFT JOIN T ON T.Viagem_Id = K.Viagem_Id
          LEFT JOIN TT AS E ON E.Viagem_Id = K.Viagem_Id AND E.Codigo = T.CodEmb
          LEFT JOIN TT AS D ON D.Viagem_Id = K.Viagem_Id AND D.Codigo = T.Desemb
         GROUP BY K.Id)
        SELECT X.*,
               IF(X.Intermediaria, X.TPassSaida, X.QtdPassChegada - X.QtdPassDesembarque + X.QtdPassEmbarque)
                   AS QtdPassSaida
          FROM (
        SELECT Seccionamento.Nome AS Seccionamento,
               IFNULL(Viagem.Intermediaria, 0) <> 0 AS Intermediaria,
               IF(IFNULL(Viagem.Intermediaria, 0) <> 0, CarroTransito.PassChegada, A.Chegada) AS QtdPassChegada,
               IF(IFNULL(Viagem.Intermediaria, 0) <> 0,
                  CarroTransito.PassChegada + CarroTransito.PassEmbarque - CarroTransito.PassSaida,
                  A.Desembarque) AS QtdPassDesembarque,
               IF(IFNULL(Viagem.Intermediaria, 0) <> 0, CarroTransito.PassEmbarque, A.Embarque) AS QtdPassEmbarque,
               CarroTransito.PassSaida AS TPassSaida,
               PessoaEmpresa.Codigo AS Empresa_Codigo,
               Linha.Codigo AS Linha_Codigo,
               VB.Descricao AS Viagem_Descricao,
               TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida) AS Viagem_DataHoraSaida,
               Viagem.VizoViagem AS Viagem_VizoViagem,
               qbx.Func_HoraLocalSecc(Seccionamento.Id,
                                      TIMESTAMPADD(MINUTE, IFNULL(ViagemItem.TempoTotal, 0), VB.Base))
                   AS PrevDataHoraChegada,
               IF(ViagemItem.TempoParada IS NULL, NULL,
                  qbx.Func_HoraLocalSecc(Seccionamento.Id,
                                         TIMESTAMPADD(MINUTE, IFNULL(ViagemItem.TempoTotal, 0) + ViagemItem.TempoParada,
                                                      VB.Base))) AS PrevDataHoraSaida,
               IFNULL(ViagemItem.TempoParada, 0) AS PrevTempoParada,
               TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada) AS DataHoraChegada,
               TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida) AS DataHoraSaida,
               TIMESTAMPDIFF(MINUTE, TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada),
                             TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida)) AS TempoParada,
               {veiculoChegada} AS VeiculoChegada,
               {veiculoSaida} AS VeiculoSaida,
               TIMESTAMP(CarroTransito.DataRegistro, CarroTransito.HoraRegistro) AS DataHoraRegistro,
               IF(:Receita = 1 AND VB.KmTotal > 0, IFNULL(R.Receita, 0) / VB.KmTotal, NULL) AS ReceitaPorKm,
               CONCAT(DATE_FORMAT(:Inicio, '%d/%m/%Y'), ' até ', DATE_FORMAT(:Fim, '%d/%m/%Y')) AS Periodo,
               Viagem.Id AS Viagem_Id,
               CarroTransito.Id
          FROM A
          JOIN CarroTransito ON CarroTransito.Id = A.Id {juncoes}
          JOIN VB ON VB.Viagem_Id = Viagem.Id
          LEFT JOIN R ON R.Viagem_Id = Viagem.Id
          ) AS X
         ORDER BY {ordem})");
    sql.replace(QStringLiteral("{juncoes}"), juncoes)
        .replace(QStringLiteral("{periodo}"), QLatin1String(periodos[qBound(0, P.TipoPeriodo, 2)]))
        .replace(QStringLiteral("{codigoChegada}"), SqlVeiculo("<", "VV_V.Codigo"))
        .replace(QStringLiteral("{codigoSaida}"), SqlVeiculo("<=", "VV_V.Codigo"))
        .replace(QStringLiteral("{veiculoChegada}"), SqlVeiculo("<", kDescricaoVeiculo))
        .replace(QStringLiteral("{veiculoSaida}"), SqlVeiculo("<=", kDescricaoVeiculo))
        .replace(QStringLiteral("{ordem}"), P.Seccionamento_Codigo.trimmed().isEmpty()
                                                ? QStringLiteral("X.Viagem_Descricao, X.Viagem_DataHoraSaida, "
                                                                 "X.DataHoraSaida, X.Id")
                                                : QStringLiteral("X.DataHoraSaida, X.Id"));
    const QTime hora =
        P.Viagem_HoraSaida.isNullOrUnassigned() ? QTime() : P.Viagem_HoraSaida.toDateTime().toQTime();
    return KyOpenQuery(Conexao, sql,
                       {{"Receita", P.VisualizarReceita ? 1 : 0},
                        {"Secc", TextoFiltroEstat(P.Seccionamento_Codigo)},
                        {"DataInicial", DataFiltroEstat(P.DataInicial)},
                        {"DataFinal", DataFiltroEstat(P.DataFinal)},
                        {"Inicio", DataFiltroEstat(P.DataInicial)},
                        {"Fim", DataFiltroEstat(P.DataFinal)},
                        {"Linha", TextoFiltroEstat(P.Linha_Codigo)},
                        {"Sentido", TextoFiltroEstat(P.Horario_Sentido)},
                        {"DataSaida", DataFiltroEstat(P.Viagem_DataSaida)},
                        {"HoraSaida", hora.isValid() ? Variant(hora.hour() * 60 + hora.minute()) : Variant::null()},
                        {"Vizo", P.Viagem_VizoViagem.isNullOrUnassigned() ? Variant::null() : P.Viagem_VizoViagem},
                        {"Tipo", TextoFiltroEstat(P.Viagem_Tipo)},
                        {"Intermediaria", P.Viagem_Intermediaria < 0 ? Variant::null()
                                                                     : Variant(P.Viagem_Intermediaria)},
                        {"Veiculo", TextoFiltroEstat(P.Veiculo_Codigo)}});
}

QString TextoEstatistica(const TKyClientDataSet& Tabela, const QString& Campo, QChar Separador)
{
    const Field& f = Tabela.FieldByName(Campo);
    if (f.IsNull())
        return QString();
    if (Contagem(Campo))
        return f.AsCurrency().toFixed(Tabela.FieldByName("Quebra").AsInteger() == 2 ? 2 : 0, Separador);
    if (Campo == QLatin1String("ReceitaPorKm"))
        return Dinheiro(f.AsCurrency(), Separador);
    if (Minutos(Campo))
        return MinutesToText(f.AsInteger());
    if (f.DataType() == ftDateTime)
        return f.AsDateTime().toQDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return f.AsString();
}

void PrepararEstatistica(TKyClientDataSet& Tabela)
{
    std::vector<TKyCampoMemoria> campos;
    for (const TCampoEstatistica& c : kCampos)
        campos.push_back({c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Largura});
    Tabela.Criar(campos);
    for (const TCampoEstatistica& c : kCampos) {
        Field& f = Tabela.FieldByName(c.Nome);
        if (f.DataType() == ftString)
            continue;
        f.OnGetText = [&Tabela](Field& campo, QString& texto, bool) {
            texto = TextoEstatistica(Tabela, campo.FieldName(), QLatin1Char(','));
        };
    }
    Tabela.FieldByName("Quebra").setVisible(false);
    Tabela.FieldByName("Periodo").setVisible(false);
}

int CarregarEstatistica(TKyClientDataSet& Tabela, DataSet& Resultado)
{
    Tabela.EmptyDataSet();
    if (Resultado.IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    struct TOrigem {
        const char* Campo;
        const char* Coluna;
    };
    static const TOrigem contagens[] = {{"PassChegada", "QtdPassChegada"},
                                        {"PassDesembarque", "QtdPassDesembarque"},
                                        {"PassEmbarque", "QtdPassEmbarque"},
                                        {"PassSaida", "QtdPassSaida"}};
    Currency somas[4];
    int linhas = 0;
    {
        DisabledControls quieto(Tabela);
        // The result's columns found once, not per row.
        std::vector<std::pair<Field*, const Field*>> copias;
        for (const TCampoEstatistica& c : kCampos) {
            const QString nome = QLatin1String(c.Nome);
            if (nome == QLatin1String("Quebra") || Contagem(nome))
                continue;
            copias.emplace_back(&Tabela.FieldByName(nome), &Resultado.FieldByName(nome));
        }
        std::vector<std::pair<Field*, const Field*>> qtds;
        for (const TOrigem& o : contagens)
            qtds.emplace_back(&Tabela.FieldByName(o.Campo), &Resultado.FieldByName(o.Coluna));
        for (Resultado.First(); !Resultado.Eof(); Resultado.Next()) {
            Tabela.Append();
            Tabela.FieldByName("Quebra").setAsInteger(0);
            for (auto& [destino, origem] : copias) {
                if (origem->IsNull())
                    continue;
                if (destino->DataType() == ftString)
                    destino->setAsString(origem->AsString().left(destino->Size()));
                else
                    destino->setValue(origem->Value());
            }
            for (std::size_t i = 0; i < qtds.size(); ++i) {
                if (qtds[i].second->IsNull())
                    continue;
                const Currency v = qtds[i].second->AsCurrency();
                qtds[i].first->setAsCurrency(v);
                somas[i] += v;
            }
            Tabela.Post();
            ++linhas;
        }
        const auto total = [&](int quebra, const char* nome, auto valor) {
            Tabela.Append();
            Tabela.FieldByName("Quebra").setAsInteger(quebra);
            Tabela.FieldByName("Seccionamento").setAsString(QString::fromUtf8(nome));
            for (std::size_t i = 0; i < qtds.size(); ++i)
                qtds[i].first->setAsCurrency(valor(somas[i]));
            Tabela.Post();
        };
        total(1, "TOTAL GERAL", [](Currency s) { return s; });
        total(2, "MÉDIAS", [linhas](Currency s) { return s / std::int64_t(linhas); });
    }
    Tabela.First();
    return linhas;
}

void AjustarCamposOpcionais(TKyClientDataSet& Tabela, const TOpcoesEstatistica& O)
{
    const struct {
        bool Mostrar;
        std::vector<const char*> Campos;
    } grupos[] = {
        {true, {"Seccionamento", "PassChegada", "PassDesembarque", "PassEmbarque", "PassSaida"}},
        {false, {"Quebra", "Periodo"}},
        {O.Empresa, {"Empresa_Codigo"}},
        {O.Linha, {"Linha_Codigo", "Viagem_Descricao"}},
        {O.DataHoraViagem, {"Viagem_DataHoraSaida"}},
        {O.NumVizo, {"Viagem_VizoViagem"}},
        {O.TemposPrevistos, {"PrevDataHoraChegada", "PrevDataHoraSaida", "PrevTempoParada"}},
        {O.TemposRealizados, {"DataHoraChegada", "DataHoraSaida", "TempoParada"}},
        {O.Veiculos, {"VeiculoChegada", "VeiculoSaida"}},
        {O.DataHoraRegistro, {"DataHoraRegistro"}},
        {O.Receita, {"ReceitaPorKm"}},
    };
    for (const auto& g : grupos)
        for (const char* c : g.Campos)
            Tabela.FieldByName(c).setVisible(g.Mostrar);
}

QStringList ColunasExportadas(const TOpcoesEstatistica& O)
{
    QStringList c{QStringLiteral("Seccionamento"), QStringLiteral("PassChegada"), QStringLiteral("PassDesembarque"),
                  QStringLiteral("PassEmbarque"), QStringLiteral("PassSaida")};
    if (O.Empresa)
        c << QStringLiteral("Empresa_Codigo");
    if (O.Linha)
        c << QStringLiteral("Linha_Codigo") << QStringLiteral("Viagem_Descricao");
    if (O.DataHoraViagem)
        c << QStringLiteral("Viagem_DataHoraSaida");
    if (O.NumVizo)
        c << QStringLiteral("Viagem_VizoViagem");
    if (O.TemposPrevistos)
        c << QStringLiteral("PrevDataHoraChegada") << QStringLiteral("PrevDataHoraSaida")
          << QStringLiteral("PrevTempoParada");
    if (O.TemposRealizados)
        c << QStringLiteral("DataHoraChegada") << QStringLiteral("DataHoraSaida") << QStringLiteral("TempoParada");
    if (O.Veiculos)
        c << QStringLiteral("VeiculoChegada") << QStringLiteral("VeiculoSaida");
    if (O.DataHoraRegistro)
        c << QStringLiteral("DataHoraRegistro");
    if (O.Receita)
        c << QStringLiteral("ReceitaPorKm");
    return c;
}

QString ArquivoEstatistica(const QString& Pasta)
{
    return QDir(Pasta).filePath(QStringLiteral("Estatística de carro em trânsito.xls"));
}

void ExportarEstatisticaCarroTransito(TKyClientDataSet& Tabela, const QStringList& Colunas,
                                      const QString& NomeArquivo)
{
    const int n = Tabela.FieldCount();
    XlsWriter planilha(QStringLiteral("Plan1"));
    planilha.setPageSetup({.landscape = true, .paperSize = 9, .margins = 0, .centerFooter = QStringLiteral("&P")});

    XlsCellStyle titulo;
    titulo.fontName = QStringLiteral("Courier New");
    titulo.bold = true;
    DisabledControls quieto(Tabela, DisabledControls::RestoreCursor);
    Tabela.First();
    const QString cabecalhos[] = {QStringLiteral("ESTATÍSTICA DE CARRO EM TRÂNSITO"),
                                  QStringLiteral("PERÍODO: ") + Tabela.FieldByName("Periodo").AsString(), QString()};
    for (int i = 0; i < 3; ++i) {
        XlsCellStyle e = titulo;
        e.fontPoints = i == 0 ? 12 : 10;
        if (cabecalhos[i].isEmpty())
            planilha.writeBlank(i, 0, e);
        else
            planilha.writeText(i, 0, cabecalhos[i], e);
        planilha.mergeCells(i, 0, i, n - 1);
    }

    // From the labels on: the narrow small font; the labels and the last two rows' stop and
    // counts in bold.
    XlsCellStyle corpo;
    corpo.fontName = QStringLiteral("Arial Narrow");
    corpo.fontPoints = 8;
    XlsCellStyle negrito = corpo;
    negrito.bold = true;
    std::vector<qsizetype> largura(std::size_t(Colunas.size()), 0);
    for (int c = 0; c < Colunas.size(); ++c) {
        const QString rotulo = Tabela.FieldByName(Colunas[c]).DisplayLabel();
        planilha.writeText(3, c, rotulo, negrito);
        largura[std::size_t(c)] = rotulo.size();
    }
    const auto codigo = [](const QString& campo) {
        return campo == QLatin1String("Empresa_Codigo") || campo == QLatin1String("Linha_Codigo");
    };
    int linha = 4;
    for (Tabela.First(); !Tabela.Eof(); Tabela.Next(), ++linha) {
        const bool resumo = Tabela.FieldByName("Quebra").AsInteger() != 0;
        for (int c = 0; c < Colunas.size(); ++c) {
            const QString& campo = Colunas[c];
            XlsCellStyle estilo = resumo && c < 5 ? negrito : corpo;
            const QString texto = TextoEstatistica(Tabela, campo, QLatin1Char('.'));
            largura[std::size_t(c)] = std::max(largura[std::size_t(c)], texto.size());
            if (texto.isEmpty())
                continue;
            bool numero = false;
            const double valor = texto.toDouble(&numero);
            if (numero && (Contagem(campo) || campo == QLatin1String("ReceitaPorKm") || codigo(campo))) {
                estilo.format = codigo(campo) ? QStringLiteral("00000")
                                : (campo == QLatin1String("ReceitaPorKm") || texto.contains(QLatin1Char('.')))
                                    ? QStringLiteral("0.00")
                                    : QStringLiteral("0");
                planilha.writeNumber(linha, c, valor, estilo);
            } else {
                planilha.writeText(linha, c, texto, estilo);
            }
        }
    }
    // Fitted to the longest text of each column.
    for (int c = 0; c < Colunas.size(); ++c)
        planilha.setColumnWidth(c, double(largura[std::size_t(c)]) * 0.9 + 1);

    QSaveFile arquivo(NomeArquivo);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw EInOutError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2").arg(NomeArquivo, arquivo.errorString()));
    planilha.finish(arquivo);
    if (!arquivo.commit())
        throw EInOutError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2").arg(NomeArquivo, arquivo.errorString()));
}
