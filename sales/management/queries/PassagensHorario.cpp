#include "PassagensHorario.h"

#include "KyDBClient.h"
#include "KyQuery.h"
#include "KySqlLiteral.h"
#include "PassagemLegado.h"
#include "RepeatedText.h"
#include "SqlConnection.h"

#include <QHash>
#include <QSet>

#include <span>

namespace {

// One departure day's tickets; a voucher's seat reservation only while its voucher still holds it.
// The values are written in as literals (the line's code escaped by the connection), so that each
// day's statement goes as text: its rows cost the program far less so than a prepared statement's.
// The departure's key ends in the ticket's own, so a day's tickets come in their order with no sort
// once the statement names that key: left to itself the server took a shorter key and sorted.
QString sqlDia(SqlConnection& Conexao, const QString& Linha, const TDateTime& Saida, const QString& Sentido,
               const TDateTime& HorInic)
{
    return QStringLiteral(R"(
    SELECT Passagem.Viagem, Passagem.HorPart, Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete,
           Passagem.CodAgExt, Passagem.CodOrig, Passagem.CodDes, Passagem.CodEmb, Passagem.Desemb, Passagem.Poltrona,
           Passagem.NomePass, Passagem.SitBilh, Passagem.TipoBilh, Passagem.Tarifa
      FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (IX_MVDQA50_Receita)
     WHERE Passagem.CodLin = %1 AND Passagem.Saida = %2 AND Passagem.Sentido = %3
       AND Passagem.HorInic = %4
       AND (TRIM(Passagem.Modelo) <> 'RESERVA' OR Func_RetornarReservaAlp(Passagem.Id))
     ORDER BY Passagem.Saida, Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete)")
        .arg(KySqlLiteral(Conexao, Linha), KySqlLiteral(Conexao, Saida, ftDate), KySqlLiteral(Conexao, Sentido),
             KySqlLiteral(Conexao, HorInic, ftTime));
}

// The names of the sections met in one load, each read once: those a day's tickets name first
// are read together, in one statement for the day.
class TNomesSecao {
public:
    explicit TNomesSecao(SqlConnection& Conexao)
        : FConexao(Conexao),
          FConsulta(KyReadQuery(Conexao, QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo")))
    {
    }

    QString Nome(const QString& Codigo)
    {
        if (Codigo.isEmpty())
            return QString();
        auto i = FNomes.constFind(Codigo);
        if (i != FNomes.constEnd())
            return *i;
        FConsulta->Close();
        FConsulta->bind({{"Codigo", Codigo}});
        FConsulta->Open();
        const QString nome = FConsulta->IsEmpty() ? QString() : FConsulta->FieldByName("Nome").AsString();
        FNomes.insert(Codigo, nome);
        return nome;
    }

    // The names of the codes the fields name in the data set's records that are not known yet, each
    // as its own look-up reads it (the first section of that code, or none), read in one statement:
    // a load met a score of sections on its first day, a round trip each.
    void LerNomes(DataSet& Dados, std::span<const Field* const> Campos)
    {
        QStringList codigos;
        QSet<QString> vistos;
        // Most cells repeat a code met before: those are passed over by their bytes, no text made.
        QSet<QByteArray> bytesVistos;
        SqlCell celula;
        for (Dados.First(); !Dados.Eof(); Dados.Next())
            for (const Field* campo : Campos) {
                if (Dados.fieldCell(*campo, celula)) {
                    if (!celula.data)
                        continue;
                    const QByteArray chave = QByteArray::fromRawData(celula.data, qsizetype(celula.length));
                    if (FPorBytes.contains(chave) || bytesVistos.contains(chave))
                        continue;
                    bytesVistos.insert(QByteArray(chave.constData(), chave.size()));
                }
                const QString codigo = campo->AsString();
                if (!codigo.isEmpty() && !FNomes.contains(codigo) && !vistos.contains(codigo)) {
                    vistos.insert(codigo);
                    codigos << codigo;
                }
            }
        constexpr qsizetype PorInstrucao = 100;
        for (qsizetype inicio = 0; inicio < codigos.size(); inicio += PorInstrucao) {
            const qsizetype n = std::min(PorInstrucao, codigos.size() - inicio);
            QString sql;
            SqlBinds binds;
            QList<Variant> valores;
            for (qsizetype k = 0; k < n; ++k)
                valores << Variant(codigos[inicio + k]);
            const QStringList marcadores = KyBindList("Codigo", valores, binds).split(QStringLiteral(", "));
            for (qsizetype k = 0; k < n; ++k)
                sql +=
                    (k ? QStringLiteral(" UNION ALL SELECT ") : QStringLiteral("SELECT ")) + QString::number(k)
                    + QStringLiteral(", (SELECT Nome FROM Seccionamento WHERE Codigo = %1 LIMIT 1)").arg(marcadores[k]);
            const auto q = KyOpenQuery(FConexao, sql, binds);
            for (q->First(); !q->Eof(); q->Next())
                FNomes.insert(codigos[inicio + q->FieldAt(0).AsInteger()], q->FieldAt(1).AsString());
        }
    }

    // The name of the code in the current record's field, found by the bytes the server sent for
    // it (when the record keeps them) without a text made for the code.
    QString Nome(const DataSet& Dados, const Field& Campo)
    {
        SqlCell celula;
        if (!Dados.fieldCell(Campo, celula) || !celula.data)
            return Nome(Campo.AsString());
        const QByteArray chave = QByteArray::fromRawData(celula.data, qsizetype(celula.length));
        auto i = FPorBytes.constFind(chave);
        if (i == FPorBytes.constEnd())
            i = FPorBytes.insert(QByteArray(chave.constData(), chave.size()), Nome(Campo.AsString()));
        return *i;
    }

private:
    SqlConnection& FConexao;
    std::unique_ptr<TKyZReadOnlyQuery> FConsulta;
    QHash<QString, QString> FNomes;
    QHash<QByteArray, QString> FPorBytes;
};

} // namespace

QString RotuloTipoPasHorario(const QString& TipoBilh, double Tarifa)
{
    if (TipoBilh == QLatin1String("10"))
        return Tarifa > 0 ? QStringLiteral("Jovem parcial") : QStringLiteral("Jovem gratuito");
    if (TipoBilh == QLatin1String("11"))
        return Tarifa > 0 ? QStringLiteral("Idoso parcial") : QStringLiteral("Idoso gratuita");
    return passagemLegado::TipoBilheteDescricaoAlternativa(TipoBilh);
}

namespace {

const std::vector<TKyCampoMemoria> CamposPassagensHorario = {
    {"DataSaida", ftDate, 0, "Data saída", 12},       {"DataViagem", ftDate, 0, "Data viagem", 12},
    {"HoraViagem", ftTime, 0, "Hora viagem", 10},     {"Codigo", ftString, 5, "Empresa", 10},
    {"Modelo", ftString, 10, "Modelo", 10},           {"Serie", ftString, 5, "Série", 10},
    {"Bilhete", ftString, 10, "Bilhete", 15},         {"TipoBilhete", ftString, 25, "Tipo", 15},
    {"Agencia", ftString, 30, "Agência", 35},         {"Origem", ftString, 30, "Origem", 35},
    {"Destino", ftString, 30, "Destino", 35},         {"Embarque", ftString, 30, "Embarque", 35},
    {"Desembarque", ftString, 30, "Desembarque", 35}, {"Poltrona", ftString, 2, "Poltrona", 10},
    {"Passageiro", ftString, 30, "Passageiro", 30}};

void CriarPassagensHorario(TKyClientDataSet& Passagens, std::vector<std::vector<Variant>> Registros)
{
    Passagens.Criar(CamposPassagensHorario, std::move(Registros));
    Passagens.FieldByName("HoraViagem").setDisplayFormat(QStringLiteral("hh:nn"));
    // Created again under the index it already keeps, its view is sorted once, by the creation.
    const QString indice = QStringLiteral("DataSaida;Poltrona");
    if (Passagens.IndexFieldNames() != indice || Passagens.RangeActive())
        Passagens.setIndexFieldNames(indice);
}

} // namespace

void PrepararPassagensHorario(TKyClientDataSet& Passagens)
{
    CriarPassagensHorario(Passagens, {});
}

bool CarregarPassagensHorario(SqlConnection& Conexao, const TParametrosPasHorario& p, TKyClientDataSet& Passagens,
                              const std::function<bool()>& Continuar)
{
    const QString sentido =
        p.Sentido.compare(QStringLiteral("Ida"), Qt::CaseInsensitive) == 0 ? QStringLiteral("1") : QStringLiteral("2");
    TNomesSecao secoes(Conexao);
    // The list's records gathered in field order and handed over at once, also when stopped.
    std::vector<std::vector<Variant>> registros;
    const auto texto = [](const Field& f, int tamanho) { return Variant(f.AsString().trimmed().left(tamanho)); };
    bool concluida = true;
    for (TDateTime data = p.DataInicial.datePart(); concluida && data <= p.DataFinal.datePart();
         data = data.addDays(1)) {
        const auto dia = KyOpenQuery(Conexao, sqlDia(Conexao, p.Linha_Codigo, data, sentido, p.HoraSaida.timePart()));
        const DataSet& d = *dia;
        const Field& viagem = d.FieldByName("Viagem");
        const Field& horPart = d.FieldByName("HorPart");
        const Field& codigo = d.FieldByName("Codigo");
        const Field& modelo = d.FieldByName("Modelo");
        const Field& serie = d.FieldByName("Serie");
        const Field& bilhete = d.FieldByName("Bilhete");
        const Field* const secao[] = {&d.FieldByName("CodAgExt"), &d.FieldByName("CodOrig"), &d.FieldByName("CodDes"),
                                      &d.FieldByName("CodEmb"), &d.FieldByName("Desemb")};
        secoes.LerNomes(*dia, secao);
        const Field& poltrona = d.FieldByName("Poltrona");
        const Field& nomePass = d.FieldByName("NomePass");
        const Field& sitBilh = d.FieldByName("SitBilh");
        const Field& tipoBilh = d.FieldByName("TipoBilh");
        const Field& tarifa = d.FieldByName("Tarifa");
        // The trip's day and time, company, model, series, state and type of most tickets are those
        // of the ticket before: their values are made once for the run of equal cells.
        RepeatedText viagemAnterior, partidaAnterior, empresaAnterior, modeloAnterior, serieAnterior, situacaoAnterior,
            tipoAnterior;
        const auto valor = [](const Field& f) { return f.Value(); };
        const auto comoTexto = [](const Field& f) { return Variant(f.AsString()); };
        QString rotulo, rotuloTipo;
        int rotuloPago = -1;
        for (dia->First(); !dia->Eof(); dia->Next()) {
            const QString tipoBilhete = tipoAnterior.read(d, tipoBilh, comoTexto).toString();
            const bool listar =
                (!p.SoNormal || situacaoAnterior.read(d, sitBilh, comoTexto).toString() == QLatin1String("N"))
                && (p.MostrarReservas || tipoBilhete != QLatin1String("04"));
            if (listar) {
                std::vector<Variant>& r = registros.emplace_back();
                r.reserve(CamposPassagensHorario.size());
                r.push_back(Variant(data));
                r.push_back(viagemAnterior.read(d, viagem, valor));
                r.push_back(partidaAnterior.read(d, horPart, valor));
                r.push_back(
                    empresaAnterior.read(d, codigo, [](const Field& f) { return Variant(f.AsString().left(5)); }));
                r.push_back(modeloAnterior.read(d, modelo, [&](const Field& f) { return texto(f, 10); }));
                r.push_back(serieAnterior.read(d, serie, [&](const Field& f) { return texto(f, 5); }));
                r.push_back(texto(bilhete, 10));
                // The label hangs on the type and on whether the fare is above 0 alone.
                const double valor = tarifa.AsCurrency().toDouble();
                if (rotuloPago != int(valor > 0) || rotuloTipo != tipoBilhete) {
                    rotuloPago = int(valor > 0);
                    rotuloTipo = tipoBilhete;
                    rotulo = RotuloTipoPasHorario(tipoBilhete, valor).trimmed().left(25);
                }
                r.push_back(Variant(rotulo));
                for (const Field* s : secao)
                    r.push_back(Variant(secoes.Nome(d, *s).left(30)));
                r.push_back(texto(poltrona, 2));
                r.push_back(texto(nomePass, 30));
            }
            if (Continuar && !Continuar()) {
                concluida = false;
                break;
            }
        }
    }
    CriarPassagensHorario(Passagens, std::move(registros));
    Passagens.First();
    return concluida;
}
