#pragma once

// What the transfer and summary tests share: on the trip tests' line 00100 (ORIGEM 0 min, GARAGEM
// 10, MEIO 60, DESTINO 120) two confirmed schedules, 08:00 on a 44-seat map and 10:00 on a 40-seat
// map, both blocked, each with a trip tomorrow and the day after that runs on its dated frequency;
// tickets written straight into the legacy table, sold at ORIGEM; the logged section, user and
// employee of the history and the seat check; and the transfer's boxes answered from a script.

#include "Formats.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "TransferenciaViagem.h"

#include "viagens_apoio.h"

#include <QStringList>

#include <functional>
#include <map>

namespace transferencia {

using kyforms::Contar;
using kyforms::Lista;
using kyforms::Texto;
using viagens::C;
using viagens::Exec;
using viagens::UltimoId;

// The boxes recorded, and the answers given: the stop chosen by its code (none: cancelled), the
// divergence and the password.
class Dialogos : public TTransfViagemDialogos {
public:
    bool EscolherSeccionamento(TKyClientDataSet& Seccionamentos, const QString& Texto) override
    {
        textos << Texto;
        if (escolha.isEmpty())
            return false;
        return Seccionamentos.Locate(QStringLiteral("Codigo"), Variant(escolha));
    }
    void Aviso(const QString& Texto) override { avisos << Texto; }
    void Informacao(const QString& Texto) override { informacoes << Texto; }
    bool ConfirmarDivergencia(const QString& Texto) override
    {
        textos << Texto;
        return divergencia;
    }
    bool ConferirSenha() override
    {
        ++senhas;
        return senha;
    }
    bool ConfirmarTransferencia(const QString& Texto) override
    {
        textos << Texto;
        return confirmar;
    }

    QString escolha;
    bool divergencia = true;
    bool senha = true;
    bool confirmar = true;
    int senhas = 0;
    QStringList textos, avisos, informacoes;
};

// "dd/mm/yyyy" of a day counted from the server's today.
inline QString Dia(int dias)
{
    return Texto(QStringLiteral("SELECT DATE_FORMAT(DATE_ADD(CURRENT_DATE, INTERVAL :D DAY), '%d/%m/%Y')"),
                 {{"D", dias}});
}
inline TDateTime Data(int dias)
{
    return KyScalar(C(), QStringLiteral("SELECT DATE_ADD(CURRENT_DATE, INTERVAL :D DAY)"), {{"D", dias}})
        .toDateTime()
        .datePart();
}

class TransferenciaTeste : public viagens::ViagemTeste {
public:
    void SetUp() override
    {
        ViagemTeste::SetUp();
        QStringList assentos;
        for (int i = 1; i <= 44; ++i)
            assentos << QStringLiteral("(1, %1)").arg(i);
        for (int i = 1; i <= 40; ++i)
            assentos << QStringLiteral("(2, %1)").arg(i);
        for (const char* sql :
             {"INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'NORMAL'), ('08', 'CRIANCA'),"
              " ('04', 'RESERVA')",
              "INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ 44'), (2, 'ZZ 40')",
              // The logged employee, an active agent: the seat check of the commit is a sale of the
              // ticket's agency (ORIGEM) by them.
              "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (2, 'Fisica', 'ZZ VENDEDOR', 'VENDEDOR')",
              "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD, Ativo) VALUES (2, '000002', 'Z02', 1)"})
            Exec(QString::fromUtf8(sql));
        Exec(QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) VALUES ") + assentos.join(u','));
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("ORIGEM"));
        s.SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZ"));
        s.SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("ZZ Operador"));
        s.SetAsString(QStringLiteral("Funcionario_CodigoZVD"), QStringLiteral("Z02"));

        horarioOrigem = HorarioMapa("08:00", 1);
        horarioDestino = HorarioMapa("10:00", 2);
        for (int h : {horarioOrigem, horarioDestino})
            Exec(QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, TipoBloqueio, DataSituacao)"
                                " VALUES (:H, 'Bloqueado', 'Geral', CURRENT_DATE)"),
                 {{"H", h}});
        for (int dia : {1, 2}) {
            viagemOrigem[dia] = ViagemConfirmada(horarioOrigem, dia, "08:00");
            viagemDestino[dia] = ViagemConfirmada(horarioDestino, dia, "10:00");
        }
    }

    // A confirmed schedule on the seat map; its id.
    int HorarioMapa(const char* hora, int mapa)
    {
        const int h = Horario(hora);
        Exec(QStringLiteral("UPDATE Horario SET VizoPoltrona_Id = :M WHERE Id = :H"), {{"M", mapa}, {"H", h}});
        return h;
    }
    // A confirmed trip of the schedule in that many days with its four stops and its dated run.
    int ViagemConfirmada(int horario, int dias, const char* hora, const char* tipo = "Normal")
    {
        const int v = Viagem(horario, QStringLiteral("DATE_ADD(CURRENT_DATE, INTERVAL %1 DAY)").arg(dias), hora, tipo);
        Exec(QStringLiteral("UPDATE Viagem SET Confirmado = 1 WHERE Id = :V"), {{"V", v}});
        for (const auto& [complemento, tempo] :
             {std::pair{1, 0}, std::pair{2, 10}, std::pair{3, 60}, std::pair{4, 120}})
            Exec(QStringLiteral(
                     "INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (:V, :C, :T)"),
                 {{"V", v}, {"C", complemento}, {"T", tempo}});
        Exec(QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida)"
                            " SELECT :H, DATE_ADD(CURRENT_DATE, INTERVAL :D DAY) FROM DUAL WHERE NOT EXISTS("
                            " SELECT 1 FROM HorarioData WHERE Horario_Id = :H"
                            " AND DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL :D DAY))"),
             {{"H", horario}, {"D", dias}});
        return v;
    }

    struct TBilhete {
        const char* Bilhete;
        const char* Hora = "08:00";
        int Dias = 1;
        const char* Poltrona = "05";
        const char* Embarque = "0001";
        const char* Desembarque = "0002";
        const char* Tipo = "01";
        const char* Modelo = "BPE";
        const char* Situacao = "N";
        const char* Empresa = "01";
    };
    // A ticket of line 00100 outbound; its id. Its travel date and time are the departure's.
    int Passagem(const TBilhete& b)
    {
        Exec(QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, Empresa, CodLin, Linha, Sentido, Saida,
                                       HorInic, Viagem, HorPart, Poltrona, CodOrig, CodDes, CodEmb, Desemb, TipoBilh,
                                       Categ, SitBilh, Tarifa)
            VALUES ('00001', LPAD(:Modelo, 10, ' '), '    1', LPAD(:Bilhete, 10, '0'), '0001', :Empresa, '00100', '00100', '1',
                    DATE_ADD(CURRENT_DATE, INTERVAL :D DAY), :Hora, DATE_ADD(CURRENT_DATE, INTERVAL :D DAY), :Hora,
                    NULLIF(:Poltrona, ''), '0001', '0002', :Emb, :Desemb, :Tipo, 'CV', :Sit, 50.00))"),
             {{"Modelo", QString::fromLatin1(b.Modelo)},
              {"Bilhete", QString::fromLatin1(b.Bilhete)},
              {"Empresa", QString::fromLatin1(b.Empresa)},
              {"D", b.Dias},
              {"Hora", QString::fromLatin1(b.Hora)},
              {"Poltrona", QString::fromLatin1(b.Poltrona)},
              {"Emb", QString::fromLatin1(b.Embarque)},
              {"Desemb", QString::fromLatin1(b.Desembarque)},
              {"Tipo", QString::fromLatin1(b.Tipo)},
              {"Sit", QString::fromLatin1(b.Situacao)}});
        return UltimoId();
    }

    // Both departures of the transfer on a range of days from today: 08:00 to 10:00.
    void Partidas(TTransferenciaViagem& t, int de = 1, int ate = 1, const char* horaDestino = "10:00")
    {
        t.Origem = {QStringLiteral("00100"), QStringLiteral("Ida"), Data(de), Data(ate), TDateTime::fromTime(8, 0)};
        const QString h = QString::fromLatin1(horaDestino);
        t.Destino = {QStringLiteral("00100"), QStringLiteral("Ida"), Data(de), Data(ate),
                     TDateTime::fromTime(h.left(2).toInt(), h.mid(3, 2).toInt())};
    }
    // The departure checks, the origin list with the tickets of those numbers marked, and the
    // confirmation list built.
    void Carregar(TTransferenciaViagem& t, const QStringList& marcadas)
    {
        t.ValidarHorarioOrigem();
        t.ValidarHorarioDestino();
        t.CarregarPassagensOrigem();
        TKyClientDataSet& o = t.cdsPasOrigem();
        for (o.First(); !o.Eof(); o.Next())
            if (marcadas.contains(o.FieldByName("Bilhete").AsString().right(3)))
                t.AlternarMarca();
        t.CarregarSeccionamentosDestino();
        t.CarregarPassagensDestino();
    }
    // A value typed into the confirmation row of that ticket number (its last three digits).
    static void Editar(TTransferenciaViagem& t, const char* bilhete, const char* campo, const QString& valor)
    {
        TKyClientDataSet& d = t.cdsPasDestino();
        ASSERT_TRUE(d.Locate(QStringLiteral("Bilhete"), Variant(QStringLiteral("0000000") + QLatin1String(bilhete))));
        d.Edit();
        if (QLatin1String(campo) == QLatin1String("NovaPoltrona"))
            d.FieldByName(campo).setText(valor);
        else
            d.ForceValue(QString::fromLatin1(campo), Variant(valor));
        d.Post();
    }

    int horarioOrigem = 0;
    int horarioDestino = 0;
    std::map<int, int> viagemOrigem, viagemDestino;
};

} // namespace transferencia
