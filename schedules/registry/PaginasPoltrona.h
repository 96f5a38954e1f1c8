#pragma once

// The pages of the seats a schedule and each of its trips keep out of normal sale: the drivers'
// beds, each on stretches of the owner's own stops, and the special seats kept by passenger type,
// each with the seats identified by number. The owner says its tables' prefix, its stops and the
// column flags its registry has always had; the registry adds the checks of its own.

#include "KyMetadata.h"
#include "ParadasDono.h"

#include <QString>
#include <QStringList>

class TKyDBGrid;
class TKyZDataSet;

struct TDonoPaginasPoltrona {
    // "Horario" or "Viagem": the tables are <prefix>CamaMotorista, <prefix>CamaMotoristaTrecho,
    // <prefix>PoltronaEspecial and <prefix>PoltronaEspecialNumero.
    const char* Prefixo = nullptr;
    TParadasDono Paradas = {};
    // The flags of the owner's id in its rows and of a bed's id in its stretches.
    TKyMetaFieldFlags FlagsDono = ffInsert | ffHide;
    int LarguraPoltronaCama = 0;
    // Of a special seat's sale configuration, and of its id in its identified seats.
    TKyMetaFieldFlags FlagsConfiguracao = ffInsert | ffModify | ffHistory | ffHide;
    TKyMetaFieldFlags FlagsReserva = ffInsert | ffHide | ffHistory;
    int TamanhoTipo = 0;
    int TamanhoPlataforma = 0;
    TKyMetaFieldFlags FlagsPlataforma = ffInsert | ffModify | ffHistory;
};

// The passenger types a special seat is kept for, and the sales channels of an identified seat.
const QStringList& TiposPoltronaEspecial();
const QStringList& PlataformasPoltrona();

// The beds' and their stretches' columns, a stretch's ends typed among the owner's stops, and the
// stretch grid's search buttons once it opens.
void DescreverCamaMotorista(const TDonoPaginasPoltrona& Dono, TKyZDataSet& Cama, TKyZDataSet& Trecho,
                            TKyDBGrid& GradeTrecho);
// The special seats' and their identified seats' columns, and their grids' pick lists and search
// button once they open.
void DescreverPoltronaEspecial(const TDonoPaginasPoltrona& Dono, TKyZDataSet& Reserva, TKyZDataSet& Numero,
                               TKyDBGrid& GradeReserva, TKyDBGrid& GradeNumero);

// The passenger type, as a refusal names it, that a special seat of that type may not be kept for
// in the vehicle category; empty when it may.
QString TipoRecusadoNaCategoria(const QString& Tipo, const QString& Categoria);
// Whether the quantity passes the system's limit for the type (only the elderly, the disabled and
// the young have one).
bool QuantidadeExcedida(const QString& Tipo, int Quantidade);
