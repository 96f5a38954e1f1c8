#include "PassagensHorario.h"

#include "KyDBClient.h"
#include "KyQuery.h"
#include "PassagemLegado.h"

#include <QHash>

namespace {

// One departure day's tickets; a voucher's seat reservation only while its voucher still holds it.
const QString SqlDia = QStringLiteral(R"(
    SELECT Passagem.Viagem, Passagem.HorPart, Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete,
           Passagem.CodAgExt, Passagem.CodOrig, Passagem.CodDes, Passagem.CodEmb, Passagem.Desemb, Passagem.Poltrona,
           Passagem.NomePass, Passagem.SitBilh, Passagem.TipoBilh, Passagem.Tarifa
      FROM RoDaz.MVDQA50 AS Passagem
     WHERE Passagem.CodLin = :Linha AND Passagem.Saida = :Saida AND Passagem.Sentido = :Sentido
       AND Passagem.HorInic = :HorInic
       AND (TRIM(Passagem.Modelo) <> 'RESERVA' OR Func_RetornarReservaAlp(Passagem.Id))
     ORDER BY Passagem.Saida, Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete)");

// The names of the sections met in one load, each read once.
class TNomesSecao {
public:
    explicit TNomesSecao(SqlConnection& Conexao)
        : FConsulta(KyReadQuery(Conexao, QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo")))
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

private:
    std::unique_ptr<TKyZReadOnlyQuery> FConsulta;
    QHash<QString, QString> FNomes;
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
    Passagens.setIndexFieldNames(QStringLiteral("DataSaida;Poltrona"));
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
    auto dia = KyReadQuery(Conexao, SqlDia);
    // The list's records gathered in field order and handed over at once, also when stopped.
    std::vector<std::vector<Variant>> registros;
    const auto texto = [](const Field* f, int tamanho) { return Variant(f->AsString().trimmed().left(tamanho)); };
    bool concluida = true;
    for (TDateTime data = p.DataInicial.datePart(); concluida && data <= p.DataFinal.datePart();
         data = data.addDays(1)) {
        dia->Close();
        dia->bind({{"Linha", p.Linha_Codigo},
                   {"Saida", data, ftDate},
                   {"Sentido", sentido},
                   {"HorInic", p.HoraSaida.timePart(), ftTime}});
        dia->Open();
        const DataSet& d = *dia;
        const Field* const viagem = &d.FieldByName("Viagem");
        const Field* const horPart = &d.FieldByName("HorPart");
        const Field* const codigo = &d.FieldByName("Codigo");
        const Field* const modelo = &d.FieldByName("Modelo");
        const Field* const serie = &d.FieldByName("Serie");
        const Field* const bilhete = &d.FieldByName("Bilhete");
        const Field* const secao[] = {&d.FieldByName("CodAgExt"), &d.FieldByName("CodOrig"), &d.FieldByName("CodDes"),
                                      &d.FieldByName("CodEmb"), &d.FieldByName("Desemb")};
        const Field* const poltrona = &d.FieldByName("Poltrona");
        const Field* const nomePass = &d.FieldByName("NomePass");
        const Field* const sitBilh = &d.FieldByName("SitBilh");
        const Field* const tipoBilh = &d.FieldByName("TipoBilh");
        const Field* const tarifa = &d.FieldByName("Tarifa");
        for (dia->First(); !dia->Eof(); dia->Next()) {
            const QString tipoBilhete = tipoBilh->AsString();
            const bool listar = (!p.SoNormal || sitBilh->AsString() == QLatin1String("N"))
                                && (p.MostrarReservas || tipoBilhete != QLatin1String("04"));
            if (listar) {
                const QString tipo =
                    RotuloTipoPasHorario(tipoBilhete, tarifa->AsCurrency().toDouble()).trimmed().left(25);
                std::vector<Variant>& r = registros.emplace_back();
                r.reserve(CamposPassagensHorario.size());
                r.push_back(Variant(data));
                r.push_back(viagem->Value());
                r.push_back(horPart->Value());
                r.push_back(Variant(codigo->AsString().left(5)));
                r.push_back(texto(modelo, 10));
                r.push_back(texto(serie, 5));
                r.push_back(texto(bilhete, 10));
                r.push_back(Variant(tipo));
                for (const Field* s : secao)
                    r.push_back(Variant(secoes.Nome(s->AsString()).left(30)));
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
