#pragma once

// What the reservation's save tests share: the departure of the sale-engine tests (line 00010
// outbound at 08:30 on 10/03/2031 over São Paulo 0001, Registro 0005, Ponta Grossa 0004 and
// Curitiba 0002, seats 1 to 8) with the session's agent Z31 at agency 0002; reservation rows as
// the window holds them; the session agent's holds; and the save with its expiry answered.

#include "poltrona_apoio.h"

#include "GravacaoReserva.h"
#include "KyDBClient.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "ReservaPoltrona.h"

#include <optional>

namespace reservaTeste {

inline const TDateTime kSaida = TDateTime::fromDateTime(2031, 3, 10, 8, 30);

// One row of the window; every value as the window builds it for a seat of the departure.
struct Reserva {
    int poltrona = 1;
    QString embarque = QStringLiteral("0001");
    QString desembarque = QStringLiteral("0002");
    QString categoria = QStringLiteral("01");
    TDateTime viagem = kSaida; // boarding
    int semaforo = 0;
    int viagemId = 1; // the trip (a connection's leg)
    QString nome = QStringLiteral("ANA SOUZA");
    QString identidade = QStringLiteral("12.345.678-9");
};

class ReservaTest : public PoltronaTest {
protected:
    void SetUp() override
    {
        PoltronaTest::SetUp();
        sessao("Seccionamento_Nome", "Rodoviária Curitiba");
        sessao("Funcionario_NomeUsual", "Maria");
        direito("actReservaAteDataHoraViagem", false);
        CriarCamposReserva(linhas);
        estado.Agencia = QStringLiteral("0002");
        estado.Horario_Id = Horario;
        estado.Itinerario = {QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0001"),
                             QStringLiteral("0002")};
    }

    // A row for the seat with its own hold unless one is given.
    void adicionar(Reserva r)
    {
        if (r.semaforo == 0)
            r.semaforo = segurar(r.poltrona, r.embarque, r.desembarque);
        linhas.Append();
        const auto s = [&](const char* nome, const QString& v) { linhas.FieldByName(nome).setAsString(v); };
        const auto d = [&](const char* nome, TDateTime v) { linhas.FieldByName(nome).setAsDateTime(v); };
        linhas.FieldByName("Viagem_Id").setAsInteger(r.viagemId);
        s("Empresa_Codigo", QStringLiteral("00001"));
        s("Linha_Codigo", QStringLiteral("00010"));
        s("Linha_Descricao", QStringLiteral("SÃO PAULO - CURITIBA"));
        s("Sentido", QStringLiteral("Ida"));
        s("Categoria_Codigo", r.categoria);
        s("Origem_Codigo", QStringLiteral("0001"));
        s("Destino_Codigo", QStringLiteral("0002"));
        s("Embarque_Codigo", r.embarque);
        s("Desembarque_Codigo", r.desembarque);
        d("DataSaida", kSaida.datePart());
        d("HoraSaida", kSaida.timePart());
        d("DataHoraSaida", kSaida);
        d("DataViagem", r.viagem.datePart());
        d("HoraViagem", r.viagem.timePart());
        d("DataHoraViagem", r.viagem);
        linhas.FieldByName("Poltrona").setAsInteger(r.poltrona);
        linhas.FieldByName("Semaforo_Id").setAsInteger(r.semaforo);
        s("Passageiro_Nome", r.nome);
        s("Passageiro_Telefone", QStringLiteral("41 3333-4444"));
        s("Passageiro_OrgaoExpedidor", QStringLiteral("RG"));
        s("Passageiro_Identidade", r.identidade);
        linhas.Post();
    }

    // Runs the save with the expiry answered Expiracao (none: the bound's preset, Cancel when
    // nothing is offered), the boxes answered OK; the error or the silent abort ("<abort>").
    QString gravar(std::optional<TDateTime> expiracao = std::nullopt, const TReservaGravarLinha& onGravar = {},
                   const TProgressoReserva& progresso = {})
    {
        KyMessageResponder respostas([&](KyMessage& m) {
            caixas << m.text;
            return mrOk;
        });
        perguntas = 0;
        return erroDe([&] {
            resultado = TGravacaoReserva().Gravar(
                linhas, estado,
                [&](const TExpiracaoReserva& l, TDateTime& v) {
                    ++perguntas;
                    limites = l;
                    v = expiracao ? *expiracao : TDateTime(l.Data.value() + l.Hora.value());
                    return true;
                },
                onGravar, progresso);
        });
    }

    QString valor(const QString& sql) { return texto(sql); }

    TKyClientDataSet linhas;
    TEstadoReserva estado;
    TResultadoReserva resultado;
    TExpiracaoReserva limites;
    int perguntas = 0;
    QStringList caixas;
};

} // namespace reservaTeste
