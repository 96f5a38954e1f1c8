#include "PassagensHorario.h"

#include "KyDBClient.h"
#include "KyQuery.h"
#include "PassagemLegado.h"

#include <QHash>

namespace {

// One departure day's tickets; a voucher's seat reservation only while its voucher still holds it.
const QString SqlDia = QStringLiteral(R"(
    SELECT Passagem.Id, Passagem.Viagem, Passagem.Saida, Passagem.HorPart, Passagem.Codigo, Passagem.Modelo,
           Passagem.Serie, Passagem.Bilhete, Passagem.CodAgExt, Passagem.CodOrig, Passagem.CodDes, Passagem.CodEmb,
           Passagem.Desemb, Passagem.Poltrona, Passagem.NomePass, Passagem.Fone, Passagem.SitBilh, Passagem.TipoBilh,
           Passagem.Tarifa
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

void PrepararPassagensHorario(TKyClientDataSet& Passagens)
{
    Passagens.Criar({{"DataSaida", ftDate, 0, "Data saída", 12},
                     {"DataViagem", ftDate, 0, "Data viagem", 12},
                     {"HoraViagem", ftTime, 0, "Hora viagem", 10},
                     {"Codigo", ftString, 5, "Empresa", 10},
                     {"Modelo", ftString, 10, "Modelo", 10},
                     {"Serie", ftString, 5, "Série", 10},
                     {"Bilhete", ftString, 10, "Bilhete", 15},
                     {"TipoBilhete", ftString, 25, "Tipo", 15},
                     {"Agencia", ftString, 30, "Agência", 35},
                     {"Origem", ftString, 30, "Origem", 35},
                     {"Destino", ftString, 30, "Destino", 35},
                     {"Embarque", ftString, 30, "Embarque", 35},
                     {"Desembarque", ftString, 30, "Desembarque", 35},
                     {"Poltrona", ftString, 2, "Poltrona", 10},
                     {"Passageiro", ftString, 30, "Passageiro", 30}});
    Passagens.FieldByName("HoraViagem").setDisplayFormat(QStringLiteral("hh:nn"));
    Passagens.AddIndex(QStringLiteral("IX_SaidaPoltrona"), QStringLiteral("DataSaida;Poltrona"));
    Passagens.setIndexName(QStringLiteral("IX_SaidaPoltrona"));
}

bool CarregarPassagensHorario(SqlConnection& Conexao, const TParametrosPasHorario& p, TKyClientDataSet& Passagens,
                              const std::function<bool()>& Continuar)
{
    const QString sentido =
        p.Sentido.compare(QStringLiteral("Ida"), Qt::CaseInsensitive) == 0 ? QStringLiteral("1") : QStringLiteral("2");
    TNomesSecao secoes(Conexao);
    auto dia = KyReadQuery(Conexao, SqlDia);
    const auto texto = [](const DataSet& d, const char* c, int tamanho) {
        return d.FieldByName(QLatin1String(c)).AsString().trimmed().left(tamanho);
    };
    for (TDateTime data = p.DataInicial.datePart(); data <= p.DataFinal.datePart(); data = data.addDays(1)) {
        dia->Close();
        dia->bind({{"Linha", p.Linha_Codigo},
                   {"Saida", data, ftDate},
                   {"Sentido", sentido},
                   {"HorInic", p.HoraSaida.timePart(), ftTime}});
        dia->Open();
        for (dia->First(); !dia->Eof(); dia->Next()) {
            const DataSet& d = *dia;
            const bool listar = (!p.SoNormal || d.FieldByName("SitBilh").AsString() == QLatin1String("N"))
                                && (p.MostrarReservas || d.FieldByName("TipoBilh").AsString() != QLatin1String("04"));
            if (listar) {
                Passagens.Append();
                Passagens.FieldByName("DataSaida").setAsDateTime(data);
                Passagens.FieldByName("DataViagem").setValue(d.FieldByName("Viagem").Value());
                Passagens.FieldByName("HoraViagem").setValue(d.FieldByName("HorPart").Value());
                Passagens.FieldByName("Codigo").setAsString(d.FieldByName("Codigo").AsString());
                Passagens.FieldByName("Modelo").setAsString(texto(d, "Modelo", 10));
                Passagens.FieldByName("Serie").setAsString(texto(d, "Serie", 5));
                Passagens.FieldByName("Bilhete").setAsString(texto(d, "Bilhete", 10));
                Passagens.FieldByName("TipoBilhete")
                    .setAsString(RotuloTipoPasHorario(d.FieldByName("TipoBilh").AsString(),
                                                      d.FieldByName("Tarifa").AsCurrency().toDouble())
                                     .trimmed()
                                     .left(25));
                for (auto [campo, coluna] :
                     {std::pair{"Agencia", "CodAgExt"}, std::pair{"Origem", "CodOrig"}, std::pair{"Destino", "CodDes"},
                      std::pair{"Embarque", "CodEmb"}, std::pair{"Desembarque", "Desemb"}})
                    Passagens.FieldByName(QLatin1String(campo))
                        .setAsString(secoes.Nome(d.FieldByName(QLatin1String(coluna)).AsString()).left(30));
                Passagens.FieldByName("Poltrona").setAsString(texto(d, "Poltrona", 2));
                Passagens.FieldByName("Passageiro").setAsString(texto(d, "NomePass", 30));
                Passagens.Post();
            }
            if (Continuar && !Continuar())
                return false;
        }
    }
    Passagens.First();
    return true;
}
